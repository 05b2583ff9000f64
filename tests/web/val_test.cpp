// The page's values as the web back end holds them, under Node: what
// crosses into the page and back comes back the same, and nothing is left
// held in the page's table once the last val lets go.
#include "WebDom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Goes through the page's own JSON.stringify, which writes an undefined array element as null, so
// the text alone can't tell the two apart.
std::string Json(const val& v) {
    return val::global("JSON").call<val>("stringify", v).as<std::string>();
}
} // namespace

// Lengths are counted in UTF-16 units, not UTF-8 bytes: the accented sample has nine letters, a
// space and an emoji that takes a surrogate pair, so 9 + 1 + 2 = 12. The last sample passes its
// size, since a bare literal would end at the NUL.
TEST(WebVal, TextsCrossBothWaysAsTheyAre) {
    const struct {
        std::string Text;
        int Units; // its length in the page
    } texts[] = {{"", 0},
                 {"osszegzes", 9},
                 {"\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91 \xf0\x9f\x98\x80", 12},
                 {std::string("a\0b", 3), 3}};
    for (const auto& [text, units] : texts) {
        EXPECT_EQ(val(text).as<std::string>(), text);
        EXPECT_EQ(val(text)["length"].as<int>(), units) << text;
    }
    // A leading U+FEFF is the text's own; lone halves of pairs stay as code
    // units, and come as U+FFFD in UTF-8.
    for (const std::u16string& units :
         {std::u16string(u"\ufeffx"), std::u16string(u"a\xd800"), std::u16string(u"\xdc00z")})
        EXPECT_EQ(val(units).as<std::u16string>(), units);
    // UTF-8 has no form for a lone surrogate, so this direction loses it, unlike the UTF-16 round
    // trip above.
    EXPECT_EQ(val(std::u16string(u"a\xd800")).as<std::string>(), "a\xef\xbf\xbd");
}

TEST(WebVal, ArgumentsAndResultsOfEveryKind) {
    const val list = val::global("Array").call<val>("of", 7, -2.5, "k\xc3\xa9t", true,
                                                    std::u16string(u"\xd83d\xde00"), val::null(),
                                                    val::undefined());
    EXPECT_EQ(Json(list), "[7,-2.5,\"k\xc3\xa9t\",true,\"\xf0\x9f\x98\x80\",null,null]");
    // indexOf compares strictly, so index 3 is found only if true crossed as a boolean and not as
    // the number 1.
    EXPECT_EQ(list.call<int>("indexOf", true), 3);
    EXPECT_TRUE(list.call<bool>("includes", -2.5));
    EXPECT_EQ(list["length"].as<double>(), 7);
    // Elements 5 and 6 both print as null in the JSON above; these two checks tell null from
    // undefined.
    EXPECT_TRUE(list.call<val>("at", 5).isNull());
    EXPECT_TRUE(list.call<val>("at", 6).isUndefined());
    EXPECT_TRUE(list.call<val>("at", 0).isNumber());
    EXPECT_FALSE(list.call<val>("at", 2).isNumber());
}

TEST(WebVal, ObjectsAreTheSameObject) {
    // A Map finds object keys by identity, so the lookup succeeds only if the key comes back as
    // the very same object.
    const val map = val::global("Map").new_();
    const val key = val::object();
    map.call<void>("set", key, "kulcs");
    EXPECT_EQ(map.call<val>("get", key).as<std::string>(), "kulcs");
    EXPECT_TRUE(map.call<val>("get", val::object()).isUndefined()) << "another object";
    const val holder = val::object();
    holder.set("inner", key);
    EXPECT_TRUE(holder["inner"].strictlyEquals(key));
    EXPECT_FALSE(val::object().strictlyEquals(val::object()));
}

TEST(WebVal, TheTableLetsGoOfWhatNoValHolds) {
    // Counts are compared with this starting value, so values held before the test don't matter.
    const std::size_t before = LiveValues();
    {
        std::vector<val> kept;
        for (int k = 0; k < 1000; ++k) {
            val v = val::object();
            val copy = v;
            kept.push_back(std::move(v));
            // Read through the copy because v has just been moved from; the copy must keep the
            // object reachable by itself.
            kept.push_back(copy["constructor"]);
        }
        // The loop keeps 2000 vals but makes only 1000 new objects, as each constructor is the
        // same Object function, hence the bound of 1000.
        EXPECT_GE(LiveValues(), before + 1000);
        // Drops those vals by overwriting them, while the vector itself lives on until the scope
        // ends.
        kept.assign(10, val::null());
    }
    EXPECT_EQ(LiveValues(), before);
}

TEST(WebVal, ListenersHearTheirEventsUntilTheyGo) {
    const std::size_t before = LiveValues();
    const val target = val::global("EventTarget").new_();
    // Declared outside the listeners' scope because the ping handler writes to it by reference.
    std::vector<std::string> heard;
    {
        TListeners listeners;
        listeners.Listen(target, "ping",
                         [&](val event) { heard.push_back(event["type"].as<std::string>()); });
        // The throw must neither leave dispatchEvent nor stop the ping that follows it, so two
        // pings are expected.
        listeners.Listen(target, "pong", [&](val) { throw std::runtime_error("stops here"); });
        for (const char* type : {"ping", "pong", "ping"})
            target.call<void>("dispatchEvent", val::global("Event").new_(type));
        EXPECT_EQ(heard, (std::vector<std::string>{"ping", "ping"}));
    }
    target.call<void>("dispatchEvent", val::global("Event").new_("ping"));
    EXPECT_EQ(heard.size(), 2u) << "a listener taken away hears nothing";
    // The one extra value is the target, made after the count was taken; the events were
    // temporaries.
    EXPECT_EQ(LiveValues(), before + 1) << "only the target is held";
}
