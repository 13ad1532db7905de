/*
 * Checks the conversion between six captions and texts and the two strings that hold them packed,
 * each item followed by a bar. Unpacking is tested on damaged input as well, then packing, the
 * round trip and the length limits.
 */
#include "base/extra_fields.h"

#include <gtest/gtest.h>

namespace {

using Six = std::array<std::string, ExtraFieldCount>;

TEST(ExtraFields, UnpackAsTheEditorShowsThem)
{
    // The two strings treat a missing last bar differently: "Not" survives as a caption, while
    // "sei" is lost as a text. Items go by position only, so a bar typed inside "Ro|ssi" makes two
    // items and pushes the later ones along.
    const struct {
        const char* what;
        std::string captions, values;
        Six expectedCaptions, expectedValues;
    } cases[] = {
        { "the form's captions", "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|", "1|2||4|m@x.it|nota|",
            { "Telefono 2", "Telefono 3", "Fax 2", "Cellulare 2", "Mail2", "Note" },
            { "1", "2", "", "4", "m@x.it", "nota" } },
        { "empty packed strings", "", "", {}, {} },
        { "captions cut before their last bar keep the last caption", "a|b|c|d|e|Not", "",
            { "a", "b", "c", "d", "e", "Not" }, {} },
        { "texts without their last bar lose the last text", "", "1|2|3|4|5|sei", {},
            { "1", "2", "3", "4", "5", "" } },
        { "a bar inside an item shifts the rest", "x|y|z|", "Ro|ssi|3|", { "x", "y", "z" },
            { "Ro", "ssi", "3" } },
        { "a seventh item is not shown", "1|2|3|4|5|6|7|", "a|b|c|d|e|f|g|", { "1", "2", "3", "4", "5", "6" },
            { "a", "b", "c", "d", "e", "f" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ExtraFieldTexts fields = UnpackExtraFields(c.captions, c.values);
        EXPECT_EQ(fields.Captions, c.expectedCaptions);
        EXPECT_EQ(fields.Values, c.expectedValues);
    }
}

TEST(ExtraFields, PackFollowsEveryItemWithABar)
{
    ExtraFieldTexts fields { { "Telefono 2", "Telefono 3", "Fax 2", "Cellulare 2", "Mail2", "Note" },
        { "1", "", "", "", "", "nota" } };
    PackedExtraFields packed = PackExtraFields(fields);
    EXPECT_EQ(packed.Captions, "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|");
    EXPECT_EQ(packed.Captions.size(), 51u);
    EXPECT_EQ(packed.Values, "1|||||nota|");

    const ExtraFieldTexts back = UnpackExtraFields(packed.Captions, packed.Values);
    EXPECT_EQ(back.Captions, fields.Captions);
    EXPECT_EQ(back.Values, fields.Values);
}

TEST(ExtraFields, PackLeavesLongCaptionsToTheCallerAndCutsTextsAt255)
{
    ExtraFieldTexts fields;
    // Six captions of 20 characters and a bar each make 6 * 21 = 126, and none is cut.
    fields.Captions.fill(std::string(20, 'c'));
    fields.Values.fill(std::string(60, 'v'));
    const PackedExtraFields packed = PackExtraFields(fields);
    EXPECT_EQ(packed.Captions.size(), 126u);
    EXPECT_EQ(packed.Values.size(), 255u);
    // Whole, the texts would take 6 * 61 = 366 characters. Four of them with their bars fill 244,
    // so the fourth bar is at offset 243 and only 11 characters of the fifth text fit before 255.
    EXPECT_EQ(packed.Values.substr(243), "|" + std::string(11, 'v'));
}

} // namespace
