#pragma once

// The CSV exports of web mail and desktop address books as contacts.
//
//   std::vector<ReportLine> report;
//   ForEachCsvContact(text, state.GroupNames, report, [&](const ContactFromCard& c, std::size_t end) { ...
//   });
//
// RFC 4180 quoting, "," or ";" between fields (whichever the header row uses), UTF-8 with or
// without a BOM, or Windows-1252 where the bytes are not UTF-8. The header row names the columns:
// first, last and display name, phones by kind, mails, notes, company, birthday, web site, in
// English and Italian as the common programs write them; other columns are not read. A row that
// cannot be read is reported and skipped.

#include "vcard/vcard_reader.h"

#include <functional>
#include <string_view>

// A first line of known column names separated by "," or ";".
bool IsCsvHeader(std::string_view firstLine);

void ForEachCsvContact(std::string_view text, const std::array<std::string, 8>& groupNames,
    std::vector<ReportLine>& report,
    const std::function<void(const ContactFromCard& contact, std::size_t endOffset)>& take);
