/*
 * Carries values between C++ and the page's script as handles into a table that the page keeps.
 * Arguments go out as TArg records; a handle that comes back passes through Adopt, which enters it
 * in the counts shared by all vals. Copying changes only those counts, and the destructor that
 * brings one to zero tells the page to release the handle. Texts come back in two steps: their
 * length first, then the characters, written into a string of that size.
 */
#include "WebVal.h"

#include <vector>

// The page's side, WebVal.js.
extern "C" {
void tetelek_release(std::uint32_t handle);
std::uint32_t tetelek_global(const char* name);
std::uint32_t tetelek_object();
std::uint32_t tetelek_from(const val::TArg* value);
std::uint32_t tetelek_get(std::uint32_t handle, const char* key);
void tetelek_set(std::uint32_t handle, const char* key, const val::TArg* value);
double tetelek_call(std::uint32_t handle, const char* method, const val::TArg* args,
                    std::size_t count, std::int32_t want);
std::uint32_t tetelek_new(std::uint32_t handle, const val::TArg* args, std::size_t count);
double tetelek_number(std::uint32_t handle);
bool tetelek_truth(std::uint32_t handle);
bool tetelek_is_number(std::uint32_t handle);
bool tetelek_strictly_equals(std::uint32_t a, std::uint32_t b);
void tetelek_utf8_into(std::uint32_t handle, std::size_t from, char* into, std::size_t capacity,
                       std::uint32_t* result);
std::size_t tetelek_live();
std::size_t tetelek_utf16_length(std::uint32_t handle);
void tetelek_utf16_copy(std::uint32_t handle, char16_t* into, std::size_t length);
}

namespace {
// How many vals hold each handle of the page's table, by handle.
std::vector<std::uint32_t>& Counts() {
    static std::vector<std::uint32_t> counts;
    return counts;
}

bool Counted(std::uint32_t handle) {
    return handle > 1; // undefined and null stay
}
} // namespace

val val::Adopt(std::uint32_t handle) noexcept {
    val v;
    v.handle_ = handle;
    if (Counted(handle)) {
        auto& counts = Counts();
        // Slots between the old end and the new handle start at zero. With 5 slots, handle 7 grows
        // the vector to 8 and its own count becomes 1.
        if (handle >= counts.size()) counts.resize(handle + 1);
        ++counts[handle];
    }
    return v;
}

val::val(const val& other) noexcept : handle_(other.handle_) {
    // No growth is needed here: `other` already holds the handle, so its slot exists.
    if (Counted(handle_)) ++Counts()[handle_];
}

val::~val() {
    // A moved-from val holds Undefined, which is not counted, so a move leaves the count as it
    // was.
    if (Counted(handle_) && --Counts()[handle_] == 0) tetelek_release(handle_);
}

val::val(double number) : val(Adopt(From(Arg(number)))) {}
val::val(bool truth) : val(Adopt(From(Arg(truth)))) {}
val::val(std::string_view text) : val(Adopt(From(Arg(text)))) {}
val::val(std::u16string_view text) : val(Adopt(From(Arg(text)))) {}

val val::object() {
    return Adopt(tetelek_object());
}

val val::global(const char* name) {
    return Adopt(tetelek_global(name));
}

val val::operator[](const char* key) const {
    return Adopt(tetelek_get(handle_, key));
}

val::TArg val::Arg(std::string_view text) noexcept {
    // Only the address is passed, so the characters must outlive the call that reads them. Size is
    // in bytes here, in code units for UTF-16.
    return {3, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.data())),
            static_cast<std::uint32_t>(text.size()), 0};
}

val::TArg val::Arg(std::u16string_view text) noexcept {
    return {4, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.data())),
            static_cast<std::uint32_t>(text.size()), 0};
}

double val::Call(const char* method, const TArg* args, std::size_t count, TWant want) const {
    // Each kind of result comes back as a double, which holds any 32-bit handle exactly; call<val>
    // casts it back and adopts it.
    return tetelek_call(handle_, method, args, count, static_cast<std::int32_t>(want));
}

void val::Set(const char* key, const TArg& value) const {
    tetelek_set(handle_, key, &value);
}

val val::New(const TArg* args, std::size_t count) const {
    return Adopt(tetelek_new(handle_, args, count));
}

double val::Number() const {
    return tetelek_number(handle_);
}

bool val::Truth() const {
    return tetelek_truth(handle_);
}

bool val::isNumber() const {
    return tetelek_is_number(handle_);
}

bool val::strictlyEquals(const val& other) const {
    return tetelek_strictly_equals(handle_, other.handle_);
}

// Written by the page straight into the string, first as many bytes as the
// text has code units: most texts are ASCII, and a box may hold megabytes.
std::string val::Utf8() const {
    const std::size_t units = tetelek_utf16_length(handle_);
    std::string text(units, '\0');
    std::size_t read = 0, written = 0;
    for (;;) {
        std::uint32_t done[2]; // units read, bytes written
        // The address is taken anew each round, since the resize below may move the string. For
        // "aé", 2 units but 3 bytes, a first pass that fits only the "a" leaves 1 unit; the string
        // grows to 1 + 3 = 4 bytes, the second pass writes 2, and the end is cut to 3.
        tetelek_utf8_into(handle_, read, text.data() + written, text.size() - written, done);
        read += done[0];
        written += done[1];
        if (read == units) break;
        text.resize(written + 3 * (units - read)); // at most three bytes a unit
    }
    text.resize(written);
    return text;
}

// Written by the page straight into the string: a box's text may be
// megabytes long.
std::u16string val::Utf16() const {
    // Source and target both count UTF-16 units, so one pass is enough.
    std::u16string text(tetelek_utf16_length(handle_), u'\0');
    tetelek_utf16_copy(handle_, text.data(), text.size());
    return text;
}

std::uint32_t val::From(const TArg& value) {
    return tetelek_from(&value);
}

std::size_t LiveValues() {
    return tetelek_live();
}
