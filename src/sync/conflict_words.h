#pragma once

// How a conflict is told: the report line in plain words and the field that tells the other
// side's version, added as a new contact, from the book's. The place is told by its word, so that
// a sync with another kind of place says it its own way.

#include "store/book_record.h"

#include <ctime>
#include <string>
#include <string_view>

inline constexpr std::string_view FromFolder = "dalla cartella";
inline constexpr std::string_view FromServer = "dal server";
inline constexpr std::string_view ConflictCaption = "Conflitto";

// from: "dalla cartella", "dal server". "Bianchi Chiara: cambiato sia qui sia nella cartella;
// tenute le due versioni, quella della cartella come nuovo contatto".
std::string BothChangedLine(std::string_view contact, std::string_view from);

// "dalla cartella, 04/01/2027 10:15", the local time of when.
std::string ConflictOrigin(std::string_view from, std::time_t when);

// The field "Conflitto" with origin in the first extra field that holds nothing (no text, its
// form's caption or none); false, the record unchanged, when none is free or it does not fit.
bool AddConflictField(BookRecord& record, std::string_view origin);
