/*
 * Turns the state of a sync into lines of text and back, and keeps it in a file. Loading stamps
 * the open file, parses its text in one pass and reports it as absent, damaged or loaded; a second
 * load reuses the first result while the stamp still matches. Saving writes the current form,
 * while parsing also takes the older one, which lacks the header fields and the ETag. Single
 * entries go through the same line format as whole states, so a change to AppendEntry needs its
 * match in ParseEntry.
 */
#include "sync/sync_state.h"

#include "base/run_error.h"
#include "base/whole_files.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr std::string_view OldMagic = "quibro-sync 2"; // a folder's, without ETags
constexpr std::string_view Magic = "quibro-sync 3";
constexpr std::size_t OldEntryFields = 12;

// The lines after the folder's, each a name, a tab and a value; an older file has none.
struct HeaderField {
    std::string_view Name;
    std::string SyncState::*Field;
};
// Saving and parsing both walk this table, so its order is the order of the lines in the file:
// moving or adding an entry makes files already written parse as damaged.
constexpr HeaderField HeaderFields[] = { { "server", &SyncState::Server }, { "user", &SyncState::User },
    { "cafile", &SyncState::CaFile }, { "token", &SyncState::SyncToken } };

// Names and UIDs come from other programs: every byte that could break a line or a field is
// written as %XX.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Tab and line feed separate fields and lines, and '%' starts an escape, so a tab becomes
        // "%09" and '%' becomes "%25". Bytes from 0x80 up pass unchanged.
        if (b <= 0x20 || b == '%' || b == 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// The whole text must be the number: "12x", an empty field or a value too large for T fails, such
// as 70000 for a 16-bit record number.
template <typename T> bool Number(std::string_view text, T& value, int base = 10)
{
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return err == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool Unescaped(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned b = 0;
        // Both digits must be there: in "%4" at the end of the text, i + 2 reaches the size and
        // the text is refused.
        if (i + 2 >= text.size() || !Number(text.substr(i + 1, 2), b, 16))
            return false;
        out += static_cast<char>(b);
        i += 2;
    }
    return true;
}

std::vector<std::string_view> Split(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        // Empty fields are kept, so "a", tab, tab, "b" gives three. An entry with an empty ETag
        // ends in a tab and still has its full count of fields.
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

bool ParseParts(std::string_view hex, PartDigests& parts)
{
    if (hex.size() != parts.size() * 8)
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!Number(hex.substr(i * 8, 8), parts[i], 16))
            return false;
    }
    return true;
}

// "=": the card gives the contact as the book holds it, as for every card the sync wrote.
bool ParseCardParts(std::string_view field, SyncEntry& e)
{
    if (field != "=")
        return ParseParts(field, e.CardParts);
    // Copies what is already parsed, so the field of Parts must be read before this one.
    e.CardParts = e.Parts;
    return true;
}

// withETag: a line of the current form, whose last field is the card's ETag.
bool ParseEntry(std::string_view line, SyncEntry& e, bool withETag)
{
    const std::vector<std::string_view> f = Split(line);
    // The count is checked first, which keeps every index below in range.
    if (f.size() != OldEntryFields + (withETag ? 1 : 0) || f[0] != "R" || (f[4] != "0" && f[4] != "1"))
        return false;
    if (withETag && !Unescaped(f[OldEntryFields], e.Stamp.ETag))
        return false;
    e.HasCard = f[4] == "1";
    // The chain stops at the first bad field and may leave e partly filled; callers must not use
    // it after false.
    return Number(f[1], e.RecordNo) && e.RecordNo > 0 && ParseParts(f[2], e.Parts) && ParseCardParts(f[3], e)
        && Number(f[5], e.Stamp.Device) && Number(f[6], e.Stamp.Inode) && Number(f[7], e.Stamp.Size)
        && Number(f[8], e.Stamp.ModifiedNs) && Number(f[9], e.CardDigest, 16) && Unescaped(f[10], e.Uid)
        && Unescaped(f[11], e.FileName) && !e.FileName.empty();
}

bool Parse(std::string_view text, SyncState& state)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Every line, the last included, must end in a line feed, so a file cut in the middle of
        // an entry is not taken for a shorter state.
        if (end == std::string_view::npos)
            return false; // a state cut short
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() < 2 || (lines[0] != Magic && lines[0] != OldMagic) || !lines[1].starts_with("folder\t")
        || !Unescaped(lines[1].substr(7), state.Folder))
        return false;
    std::size_t i = 2;
    if (lines[0] == Magic) {
        for (const HeaderField& field : HeaderFields) {
            if (i >= lines.size() || !lines[i].starts_with(field.Name)
                || lines[i].substr(field.Name.size(), 1) != "\t"
                || !Unescaped(lines[i].substr(field.Name.size() + 1), state.*field.Field))
                return false;
            ++i;
        }
    }
    // Cannot wrap below zero: i is 2 for the old form, and in the current form each header line
    // was found before i moved past it.
    state.Entries.resize(lines.size() - i);
    for (std::size_t k = 0; i < lines.size(); ++i, ++k) {
        if (!ParseEntry(lines[i], state.Entries[k], lines[0] == Magic))
            return false;
    }
    return true;
}

void AppendParts(std::string& out, const PartDigests& parts)
{
    char hex[16];
    for (const std::uint32_t part : parts) {
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(part));
        out += hex;
    }
}

void AppendEntry(std::string& out, const SyncEntry& e)
{
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "R\t%u\t", static_cast<unsigned>(e.RecordNo));
    out += numbers;
    AppendParts(out, e.Parts);
    out += '\t';
    // ParseCardParts reads this sign back as a copy of Parts.
    if (e.CardParts == e.Parts)
        out += '=';
    else
        AppendParts(out, e.CardParts);
    std::snprintf(numbers, sizeof numbers, "\t%d\t%llu\t%llu\t%lld\t%lld\t%llx\t", e.HasCard ? 1 : 0,
        static_cast<unsigned long long>(e.Stamp.Device), static_cast<unsigned long long>(e.Stamp.Inode),
        static_cast<long long>(e.Stamp.Size), static_cast<long long>(e.Stamp.ModifiedNs),
        static_cast<unsigned long long>(e.CardDigest));
    out += numbers;
    out += Escaped(e.Uid);
    out += '\t';
    out += Escaped(e.FileName);
    out += '\t';
    out += Escaped(e.Stamp.ETag);
    out += '\n';
}

} // namespace

CardStamp StampOf(const struct stat& st)
{
    // Seconds are widened to 64 bits before the multiplication; 5 s and 7 ns give 5000000007. The
    // ETag stays empty, as a file has none.
    return { static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::int64_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, {} };
}

LoadedSyncState LoadSyncState(const std::string& path)
{
    LoadedSyncState loaded;
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return loaded;
    auto file = std::make_shared<FileText>(path);
    // Taken from the open descriptor, not the path, so the stamp belongs to the file being read
    // even if the path was replaced after the stat above. Taken before the reading, too, so that a
    // later change can show as a different stamp.
    if (::fstat(file->Descriptor(), &st) != 0)
        ThrowIoError(errno);
    loaded.File = StampOf(st);
    file->ReadUpTo(std::string::npos);
    const bool parsed = Parse(file->Text(), loaded.State);
    // The parsed state owns its strings, so the text can go while the file stays open.
    file->Text() = {};
    loaded.Opened = std::move(file);
    if (parsed) {
        loaded.Outcome = LoadedSyncState::Loaded;
    } else {
        loaded.Outcome = LoadedSyncState::Damaged;
        // Parse may have filled in a folder and some entries before it failed.
        loaded.State = {};
    }
    return loaded;
}

LoadedSyncState LoadSyncStateAgain(const std::string& path, LoadedSyncState known)
{
    struct stat st { };
    // A damaged result is reused as well while its file is unchanged. A stat that fails for a
    // reason other than a missing file leads to a new load.
    const bool same = ::stat(path.c_str(), &st) == 0
        ? known.Outcome != LoadedSyncState::Absent && StampOf(st) == known.File
        : errno == ENOENT && known.Outcome == LoadedSyncState::Absent;
    return same ? known : LoadSyncState(path);
}

void SaveSyncState(const std::string& path, const SyncState& state)
{
    std::string out;
    // Only an estimate to save reallocations; longer entries still fit, as the string grows.
    out.reserve(64 + state.Entries.size() * 300);
    out += Magic;
    out += "\nfolder\t";
    out += Escaped(state.Folder);
    out += '\n';
    for (const HeaderField& field : HeaderFields) {
        out += field.Name;
        out += '\t';
        out += Escaped(state.*field.Field);
        out += '\n';
    }
    for (const SyncEntry& e : state.Entries)
        AppendEntry(out, e);
    SaveFile file(path, AtLink::Follow);
    file.Write(out);
    file.Commit();
}

std::string SyncEntryLine(const SyncEntry& entry)
{
    std::string line;
    AppendEntry(line, entry);
    return line;
}

bool ReadSyncEntryLine(std::string_view line, SyncEntry& entry)
{
    // Left in place, the line end would become part of the last field, the ETag.
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    return ParseEntry(line, entry, true);
}
