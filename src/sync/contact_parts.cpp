/*
 * Reduces a contact to one 32-bit digest a part, compares two such sets into a bit mask, and
 * builds a contact out of two by a mask of the same kind. Part i has the same index in the digests
 * as its bit has in the masks, so what ChangedParts returns can go straight to WithParts. The
 * extra fields lie packed together in the record and are unpacked first, so that each counts as a
 * part of its own.
 */
#include "sync/contact_parts.h"

#include "base/extra_fields.h"
#include "base/phone_number.h"

#include <string>

std::uint64_t Digest(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed, and
        // the same text would give another digest there.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

std::uint32_t Folded(std::uint64_t h)
{
    // XOR of the two halves, so that the upper 32 bits still count in what is kept.
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

} // namespace

PartDigests DigestParts(const BookRecord& record)
{
    const char group = static_cast<char>(record.Group);
    PartDigests parts {};
    const auto set = [&parts](ContactPart part, std::string_view text) {
        parts[static_cast<std::size_t>(part)] = Folded(Digest(text));
    };
    set(ContactPart::Group, { &group, 1 });
    set(ContactPart::Surname, record.Surname.View());
    set(ContactPart::FirstName, record.FirstName.View());
    set(ContactPart::Phone, record.Phone.View());
    set(ContactPart::Mobile, record.Mobile.View());
    set(ContactPart::Fax, record.Fax.View());
    set(ContactPart::Mail, record.Mail.View());
    const ExtraFieldTexts extra = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        // The length first, so that moving a character from caption to text is a change.
        const std::string both
            = std::to_string(extra.Captions[i].size()) + ':' + extra.Captions[i] + extra.Values[i];
        // Caption "ab" with text "c" gives "2:abc", caption "a" with text "bc" gives "1:abc".
        // Field i lands at Extra1 + i, so the extra parts must stay consecutive in ContactPart.
        parts[static_cast<std::size_t>(ContactPart::Extra1) + i] = Folded(Digest(both));
    }
    return parts;
}

std::uint64_t ContactDigest(const PartDigests& parts)
{
    // Takes the array as plain bytes, so a digest's position counts too: the same numbers swapped
    // between phone and mobile make another contact.
    return Digest({ reinterpret_cast<const char*>(parts.data()), sizeof parts });
}

std::uint32_t ChangedParts(const PartDigests& before, const PartDigests& now)
{
    std::uint32_t changed = 0;
    for (std::size_t i = 0; i < ContactPartCount; ++i) {
        // If parts 1 and 3 differ, the result is 2 + 8 = 10.
        if (before[i] != now[i])
            changed |= 1u << i;
    }
    return changed;
}

BookRecord WithParts(const BookRecord& base, const BookRecord& from, std::uint32_t mask)
{
    const auto has = [mask](ContactPart part) { return (mask & PartBit(part)) != 0; };
    BookRecord out = base;
    if (has(ContactPart::Group))
        out.Group = from.Group;
    if (has(ContactPart::Surname))
        out.Surname = from.Surname;
    if (has(ContactPart::FirstName))
        out.FirstName = from.FirstName;
    if (has(ContactPart::Phone))
        out.Phone = from.Phone;
    if (has(ContactPart::Mobile))
        out.Mobile = from.Mobile;
    if (has(ContactPart::Fax))
        out.Fax = from.Fax;
    if (has(ContactPart::Mail))
        out.Mail = from.Mail;
    ExtraFieldTexts extra = UnpackExtraFields(base.PackedCaptions.View(), base.PackedValues.View());
    const ExtraFieldTexts theirs = UnpackExtraFields(from.PackedCaptions.View(), from.PackedValues.View());
    bool extraChanged = false;
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        if ((mask & ExtraBit(i)) != 0) {
            extra.Captions[i] = theirs.Captions[i];
            extra.Values[i] = theirs.Values[i];
            extraChanged = true;
        }
    }
    // Caption and text of an extra field were taken together, as they are digested together. When
    // none was taken, base's packed bytes stay exactly as they were.
    if (extraChanged) {
        const PackedExtraFields packed = PackExtraFields(extra);
        out.PackedCaptions.Assign(packed.Captions);
        out.PackedValues.Assign(packed.Values);
    }
    return out;
}

// Like is compared with like: a's phone equal to b's mobile sets no bit.
std::uint32_t SameNumberParts(const BookRecord& a, const BookRecord& b)
{
    std::uint32_t same = 0;
    if (SameNumber(a.Phone.View(), b.Phone.View()))
        same |= PartBit(ContactPart::Phone);
    if (SameNumber(a.Mobile.View(), b.Mobile.View()))
        same |= PartBit(ContactPart::Mobile);
    if (SameNumber(a.Fax.View(), b.Fax.View()))
        same |= PartBit(ContactPart::Fax);
    return same;
}
