#include "vcard_export.h"

#include "store/book_files.h"
#include "store/whole_files.h"
#include "table/contact_table.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t NameLimit = 255;
constexpr std::size_t ProgressStep = 512;

void Tell(const ExchangeProgress& progress, std::size_t done, std::size_t total)
{
    if (progress && (done % ProgressStep == 0 || done == total))
        progress(done, total);
}

} // namespace

std::string VCardFileName(std::string_view chosen)
{
    std::size_t size = std::min(chosen.size(), NameLimit);
    while (size > 0 && size < chosen.size() && (static_cast<unsigned char>(chosen[size]) & 0xC0) == 0x80)
        --size;
    std::string name(chosen.substr(0, size));
    if (!fs::is_directory(name) && !fs::path(name).has_extension())
        name += ".vcf";
    return name;
}

ExportResult ExportVCards(BookState& state, const ContactTable& table, const ChooseCardFile& chooseFile,
                          const ExchangeProgress& progress)
{
    if (table.Count() == 0)
        return ExportResult::NothingToExport;
    const CardFile chosen = chooseFile();
    if (chosen.Name.empty())
        return ExportResult::Cancelled;

    const std::string name = VCardFileName(chosen.Name);
    const bool folder = fs::is_directory(name);
    std::optional<SaveFile> single;
    if (!folder)
        single.emplace(name);
    BookFile book(state.BookFileName);
    std::string text;
    const std::size_t total = static_cast<std::size_t>(table.Count());
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint16_t n = table.Row(static_cast<int>(i)).RecordNo;
        ReadRecord(state, book, n);
        const std::string uid = ContactUid(state.BookFileName, n);
        text.clear();
        AppendVCard(text, CardFromRecord(state.RecordBuffer, state.GroupNames, uid, chosen.Version));
        if (folder) {
            SaveFile file((fs::path(name) / (uid + ".vcf")).string());
            file.Write(text);
            file.Commit();
        } else {
            single->Write(text);
        }
        Tell(progress, i + 1, total);
    }
    book.Close();
    if (single)
        single->Commit();
    return ExportResult::Done;
}
