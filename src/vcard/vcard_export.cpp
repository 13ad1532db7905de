#include "vcard/vcard_export.h"

#include "base/folder_files.h"
#include "base/whole_files.h"
#include "book/export_target.h"
#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CardBlock = 1 << 16;

} // namespace

std::string VCardFileName(std::string_view chosen)
{
    std::string name = CutFileName(chosen);
    if (!fs::is_directory(name) && !fs::path(name).has_extension())
        name += ".vcf";
    return name;
}

ExportResult ExportVCards(BookState& state, const ContactTable& table, const ChooseCardFile& chooseFile,
    const ExchangeProgress& progress, const UidLookupSource& uidLookupSource)
{
    if (table.Count() == 0)
        return ExportResult::NothingToExport;
    const CardFile chosen = chooseFile();
    if (chosen.Name.empty())
        return ExportResult::Cancelled;
    const UidLookup uidLookup = uidLookupSource ? uidLookupSource() : UidLookup();

    const std::string name = VCardFileName(chosen.Name);
    const bool folder = fs::is_directory(name);
    const CheckedBookLock lock(state, LockKind::Shared);
    std::optional<SaveFile> single;
    if (folder) {
        SweepStaleFolderFiles(name);
    } else {
        RefuseBookAsTarget(state, name, CardExportOverBookMessage);
        single.emplace(name, AtLink::Replace);
    }
    BookFile book(state.BookFileName);
    RecordReader reader(book);
    const std::string uidPrefix = ContactUidPrefix(state.BookFileName);
    std::string text;
    std::string uid;
    const std::size_t total = static_cast<std::size_t>(table.Count());
    ProgressTicker ticker(progress, total);
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint16_t n = table.Row(static_cast<int>(i)).RecordNo;
        const BookRecord record = ReadRecord(reader, n);
        uid = uidLookup ? uidLookup(n, record) : std::string();
        if (uid.empty()) {
            uid = uidPrefix;
            uid += std::to_string(n);
        }
        AppendVCardOfRecord(text, record, state.GroupNames, uid, chosen.Version);
        if (folder) {
            WriteFolderFile(name, uid + ".vcf", text);
            text.clear();
        } else if (text.size() >= CardBlock) {
            // Cards for one file go out in writes of about 64 KiB, each copied once.
            single->Write(text);
            text.clear();
        }
        ticker.Stepped(i + 1);
    }
    book.Close();
    if (single) {
        single->Write(text);
        single->Commit();
    } else {
        FlushFolder(name);
    }
    ticker.Finished();
    return ExportResult::Done;
}
