/*
 * Turns contact records into vCard text, gathered in one file or written one file a contact into a
 * folder. ExportVCards hands ExportRows two callbacks, one that asks for the target and one that
 * builds the CardSink for it; they share the chosen version and the UID lookup through locals.
 * Write adds cards to the sink, and Finish must follow the last one, since it puts the output in
 * its final state.
 */
#include "vcard/vcard_export.h"

#include "base/folder_files.h"
#include "base/whole_files.h"
#include "book/export_rows.h"
#include "book/export_target.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CardBlock = 1 << 16;

// One file of cards, or one UID.vcf a contact into a folder.
class CardSink : public ExportSink {
public:
    CardSink(const std::string& target, bool folder, const BookState& state, VCardVersion version,
        const UidLookup& uidLookup)
        : target_(target)
        , groupNames_(state.GroupNames)
        , version_(version)
        , uidLookup_(uidLookup)
        , uidPrefix_(ContactUidPrefix(state.BookFileName))
    {
        if (folder)
            SweepStaleFolderFiles(target);
        else
            single_.emplace(target, AtLink::Replace);
    }

    void Write(std::uint16_t n, const BookRecord& record) override
    {
        uid_ = uidLookup_ ? uidLookup_(n, record) : std::string();
        // Without a known UID the record number after the book's prefix tells contacts apart; in a
        // folder the UID is also the file name.
        if (uid_.empty()) {
            uid_ = uidPrefix_;
            uid_ += std::to_string(n);
        }
        AppendVCardOfRecord(text_, record, groupNames_, uid_, version_);
        if (!single_) {
            WriteFolderFile(target_, uid_ + ".vcf", text_);
            text_.clear();
        } else if (text_.size() >= CardBlock) {
            // Cards for one file go out in writes of about 64 KiB, each copied once.
            single_->Write(text_);
            // Cleared only after a whole card: 65,000 bytes plus a card of 1,000 go out together
            // as 66,000.
            text_.clear();
        }
    }

    void Finish() override
    {
        if (single_) {
            // The cards still below CardBlock must go out before the commit.
            single_->Write(text_);
            single_->Commit();
        } else {
            FlushFolder(target_);
        }
    }

private:
    std::string target_;
    const std::array<std::string, 8>& groupNames_;
    VCardVersion version_;
    const UidLookup& uidLookup_;
    std::string uidPrefix_;
    // Empty when the target is a folder; Write and Finish choose their way by it.
    std::optional<SaveFile> single_;
    std::string text_;
    std::string uid_;
};

} // namespace

std::string VCardFileName(std::string_view chosen)
{
    std::string name = CutFileName(chosen);
    // "rubrica" becomes "rubrica.vcf", while "rubrica.txt" stays.
    if (!fs::is_directory(name) && !fs::path(name).has_extension())
        name += ".vcf";
    return name;
}

ExportResult ExportVCards(BookState& state, const ContactTable& table, const ChooseCardFile& chooseFile,
    const ExchangeProgress& progress, const UidLookupSource& uidLookupSource)
{
    CardFile chosen;
    UidLookup uidLookup;
    const auto chooseName = [&] {
        chosen = chooseFile();
        if (!chosen.Name.empty() && uidLookupSource)
            uidLookup = uidLookupSource();
        return chosen.Name;
    };
    // Needs chooseName to have run, as it reads chosen.Version and uidLookup; the sink keeps a
    // reference to the latter.
    const auto open = [&](const std::string& name) -> std::unique_ptr<ExportSink> {
        const std::string target = VCardFileName(name);
        const bool folder = fs::is_directory(target);
        if (!folder)
            RefuseBookAsTarget(state, target, CardExportOverBookMessage);
        return std::make_unique<CardSink>(target, folder, state, chosen.Version, uidLookup);
    };
    return ExportRows(state, table, chooseName, open, progress);
}
