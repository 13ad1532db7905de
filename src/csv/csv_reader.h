#pragma once

// The CSV exports of web mail and desktop address books as contacts.
//
//   std::vector<ReportLine> report;
//   ForEachCsvContact(text, state.GroupNames, report, [&](const IncomingContact& c, std::size_t end) { ...
//   });
//
// RFC 4180 quoting, "," or ";" between fields (whichever the header row uses), UTF-8 with or
// without a BOM, or Windows-1252 in a field whose bytes are not UTF-8. The header row names the columns:
// first, last and display name, phones by kind, mails, notes, company, birthday, web site, in
// English and Italian as the common programs write them; a value in another column is reported as
// left out. A row that cannot be read is reported and skipped.

#include "book/contact_builder.h"

#include <functional>
#include <string_view>

class LineSource;

// A first line of known column names separated by "," or ";".
bool IsCsvHeader(std::string_view firstLine);

// The contacts of the rows after the header, one row at a time; returns the number of rows found
// (0 when the header names no known column). report gets the rows left out, builder's report the
// lines of each contact; reported is told after each row left out, so that report can be emptied.
std::size_t ForEachCsvContact(LineSource& lines, ContactBuilder& builder, std::vector<ReportLine>& report,
    const std::function<void(const IncomingContact& contact, std::size_t endOffset)>& take,
    const std::function<void()>& reported = {});
// The same over a text, one report for all.
std::size_t ForEachCsvContact(std::string_view text, const std::array<std::string, 8>& groupNames,
    std::vector<ReportLine>& report,
    const std::function<void(const IncomingContact& contact, std::size_t endOffset)>& take);
