#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A value of the page's script, held from WebAssembly: the few things the
// back end does with the page's objects, strings and numbers, each one
// crossing into the page (WebVal.js). Embind's val does the same through a
// registry of C++ types, which made building the window a few thousand
// crossings and more than half of the page's script.
//
// The page keeps the values in a table; a val is an index into it, counted
// here, so that copies cost no crossing and the page lets go of a value when
// its last val goes.
class val {
public:
    val() noexcept : handle_(Undefined) {}
    explicit val(double number);
    explicit val(int number) : val(static_cast<double>(number)) {}
    explicit val(bool truth);
    explicit val(std::string_view text); // from UTF-8
    explicit val(const char* text) : val(std::string_view(text)) {}
    explicit val(const std::string& text) : val(std::string_view(text)) {}
    explicit val(std::u16string_view text); // UTF-16 as it is
    val(const val& other) noexcept;
    val(val&& other) noexcept : handle_(std::exchange(other.handle_, Undefined)) {}
    val& operator=(val other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~val();

    static val undefined() noexcept { return val(); }
    static val null() noexcept { return Adopt(Null); }
    static val object();
    static val global(const char* name);

    val operator[](const char* key) const;
    val operator[](const std::string& key) const { return (*this)[key.c_str()]; }

    template <typename T> void set(const char* key, const T& value) const;

    // A method's result as a val, a number, a truth or nothing (void).
    template <typename R = void, typename... Args>
    R call(const char* method, const Args&... args) const;

    template <typename... Args> val new_(const Args&... args) const;

    // double, int, bool, std::string (UTF-8, a lone half of a surrogate pair
    // as U+FFFD) or std::u16string (the page's code units, lone halves and a
    // leading U+FEFF included).
    template <typename T> T as() const;

    bool strictlyEquals(const val& other) const;
    bool isNull() const noexcept { return handle_ == Null; }
    bool isUndefined() const noexcept { return handle_ == Undefined; }
    bool isNumber() const;

    // A value the page has just put into its table for us.
    static val Adopt(std::uint32_t handle) noexcept;

    // One argument or property value as the page reads it from memory. Kind:
    // 0 a val (Data its handle), 1 a number, 2 a truth (Data), 3 UTF-8 and
    // 4 UTF-16 (Data the address, Size the length).
    struct alignas(8) TArg {
        std::int32_t Kind;
        std::uint32_t Data;
        std::uint32_t Size;
        double Number;
    };

private:
    // The two values every table starts with, never let go.
    static constexpr std::uint32_t Undefined = 0, Null = 1;

    static TArg Arg(const val& v) noexcept { return {0, v.handle_, 0, 0}; }
    static TArg Arg(double number) noexcept { return {1, 0, 0, number}; }
    static TArg Arg(int number) noexcept { return Arg(static_cast<double>(number)); }
    static TArg Arg(std::size_t number) noexcept { return Arg(static_cast<double>(number)); }
    static TArg Arg(long number) noexcept { return Arg(static_cast<double>(number)); }
    static TArg Arg(bool truth) noexcept { return {2, truth, 0, 0}; }
    static TArg Arg(std::string_view text) noexcept;
    static TArg Arg(const std::string& text) noexcept { return Arg(std::string_view(text)); }
    static TArg Arg(const char* text) noexcept { return Arg(std::string_view(text)); }
    static TArg Arg(std::u16string_view text) noexcept;
    static TArg Arg(const std::u16string& text) noexcept { return Arg(std::u16string_view(text)); }

    enum class TWant : std::int32_t { Nothing, Value, Number, Truth };
    static std::uint32_t From(const TArg& value);
    double Call(const char* method, const TArg* args, std::size_t count, TWant want) const;
    void Set(const char* key, const TArg& value) const;
    val New(const TArg* args, std::size_t count) const;
    double Number() const;
    bool Truth() const;
    std::string Utf8() const;
    std::u16string Utf16() const;

    std::uint32_t handle_;
};

// How many values the page holds for the back end: the window's lasting ones,
// and none more for each event that came and went.
std::size_t LiveValues();

template <typename T> void val::set(const char* key, const T& value) const {
    Set(key, Arg(value));
}

template <typename R, typename... Args> R val::call(const char* method, const Args&... args) const {
    const TArg list[sizeof...(Args) + 1] = {Arg(args)...};
    if constexpr (std::is_void_v<R>) {
        Call(method, list, sizeof...(Args), TWant::Nothing);
    } else if constexpr (std::is_same_v<R, val>) {
        return Adopt(static_cast<std::uint32_t>(Call(method, list, sizeof...(Args), TWant::Value)));
    } else if constexpr (std::is_same_v<R, bool>) {
        return Call(method, list, sizeof...(Args), TWant::Truth) != 0;
    } else {
        return static_cast<R>(Call(method, list, sizeof...(Args), TWant::Number));
    }
}

template <typename... Args> val val::new_(const Args&... args) const {
    const TArg list[sizeof...(Args) + 1] = {Arg(args)...};
    return New(list, sizeof...(Args));
}

template <typename T> T val::as() const {
    if constexpr (std::is_same_v<T, bool>)
        return Truth();
    else if constexpr (std::is_same_v<T, std::string>)
        return Utf8();
    else if constexpr (std::is_same_v<T, std::u16string>)
        return Utf16();
    else
        return static_cast<T>(Number());
}
