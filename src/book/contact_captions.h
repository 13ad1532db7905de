#pragma once

// The captions a reader of cards or rows gives the extra fields it fills, and the category of
// the trash.

#include <string_view>

inline constexpr std::string_view TrashCategory = "Cestino";

inline constexpr std::string_view PhoneCaption = "Telefono";
inline constexpr std::string_view MobileCaption = "Cellulare";
inline constexpr std::string_view FaxCaption = "Fax";
inline constexpr std::string_view MailCaption = "Mail";
inline constexpr std::string_view AddressCaption = "Indirizzo";
inline constexpr std::string_view CompanyCaption = "Azienda";
inline constexpr std::string_view BirthdayCaption = "Compleanno";
inline constexpr std::string_view WebCaption = "Sito";
inline constexpr std::string_view NoteCaption = "Note";

// What an extra field holds: the property it goes out as, and whether it is a text to cut.
enum class ExtraKind { Phone, Mobile, Fax, Mail, Address, Company, Birthday, Web, Note };

// From the caption first ("Fax 2", "Cellulare", "Mail2", "Indirizzo"), then from the text (an
// address with "@", a number).
ExtraKind KindOfExtraField(std::string_view caption, std::string_view value);
