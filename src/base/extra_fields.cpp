/*
 * Converts between six separate texts and one text in which each is followed by "|". Splitting
 * yields views into the packed text, which UnpackExtraFields copies into strings; packing joins
 * and then cuts to the limit. Captions and values differ only in what happens to text after the
 * last bar.
 */
#include "base/extra_fields.h"

namespace {

// The longest packed text a counted string holds.
constexpr std::size_t PackedLimit = 255;

// Written over packed, so that its room is used again.
void Pack(const std::array<std::string, ExtraFieldCount>& items, std::string& packed)
{
    // One byte more for each item's bar: six empty items still pack to six bytes.
    std::size_t size = 0;
    for (const std::string& item : items)
        size += item.size() + 1;
    packed.clear();
    packed.reserve(size);
    for (const std::string& item : items) {
        packed += item;
        packed += '|';
    }
    // The cut can take the closing bar of an item, which ValueItems then reads as empty.
    if (packed.size() > PackedLimit)
        packed.resize(PackedLimit);
}

} // namespace

std::string_view TakeItem(std::string_view& rest)
{
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos)
        return rest.substr(0, 0); // empty, but never a null pointer for memcpy
    const std::string_view item = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
    return item;
}

ExtraFieldItems CaptionItems(std::string_view packed)
{
    ExtraFieldItems items;
    for (std::string_view& item : items) {
        // "A|B" gives "A", "B" and four empty items.
        if (packed.find('|') != std::string_view::npos) {
            item = TakeItem(packed);
        } else {
            // Up to the closing "|"; nothing is left after it.
            item = packed;
            packed.remove_prefix(packed.size());
        }
    }
    return items;
}

ExtraFieldItems ValueItems(std::string_view packed)
{
    ExtraFieldItems items;
    // "A|B" gives "A" and five empty items, because TakeItem finds no bar after "B" and leaves it
    // in packed.
    for (std::string_view& item : items)
        item = TakeItem(packed);
    return items;
}

ExtraFieldTexts UnpackExtraFields(std::string_view packedCaptions, std::string_view packedValues)
{
    const ExtraFieldItems captions = CaptionItems(packedCaptions);
    const ExtraFieldItems values = ValueItems(packedValues);
    ExtraFieldTexts fields;
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        fields.Captions[i] = captions[i];
        fields.Values[i] = values[i];
    }
    return fields;
}

PackedExtraFields PackExtraFields(const ExtraFieldTexts& fields)
{
    PackedExtraFields packed;
    PackExtraFields(fields, packed);
    return packed;
}

void PackExtraFields(const ExtraFieldTexts& fields, PackedExtraFields& packed)
{
    Pack(fields.Captions, packed.Captions);
    Pack(fields.Values, packed.Values);
}
