/*
 * Turns an editor contact into a book record. The cut of the extra values is not reported by
 * RecordFromTyped, so a caller who cares asks ExtraValuesFit as well.
 */
#include "book/typed_record.h"

#include <numeric>

bool ExtraValuesFit(const ExtraFieldTexts& extra)
{
    // The length of the packed texts before the cut at the capacity of the record.
    const std::size_t packed = std::accumulate(extra.Values.begin(), extra.Values.end(), std::size_t { 0 },
        [](std::size_t sum, const std::string& item) { return sum + item.size() + 1; });
    // Each value costs one byte beyond its text, even an empty one: values of 3 and 5 bytes need
    // 10.
    return packed <= decltype(BookRecord::PackedValues)::Capacity;
}

TypedRecord RecordFromTyped(const TypedContact& typed)
{
    TypedRecord made;
    BookRecord& record = made.Record;
    record.Group = static_cast<std::int8_t>(typed.Group);
    ForEachMainField(record,
        [&typed](int i, auto& field) { field.Assign(typed.MainFields[static_cast<std::size_t>(i)]); });
    const PackedExtraFields packed = PackExtraFields(typed.Extra);
    // Measured on the packed text, since the record's field holds no more than its capacity.
    made.CaptionsCut = packed.Captions.size() > decltype(BookRecord::PackedCaptions)::Capacity;
    record.PackedCaptions.Assign(packed.Captions);
    record.PackedValues.Assign(packed.Values);
    return made;
}
