/*
 * Checks that the saved sync state comes back from its file unchanged, that a version 2 file still
 * loads, and that a missing file is told apart from a damaged one. Sample() supplies a state full
 * of awkward values, which one test saves and loads and another saves and then damages byte by
 * byte in known places. Each test works in its own TempBookDir.
 */
#include "sync/sync_state.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

SyncState Sample()
{
    SyncEntry linked;
    linked.RecordNo = 3;
    // Gives every part its own value, 0x01020304, 0x02040608 and so on, so parts saved or loaded
    // in the wrong order do not compare equal.
    for (std::size_t i = 0; i < linked.Parts.size(); ++i)
        linked.Parts[i] = 0x01020304u * static_cast<std::uint32_t>(i + 1);
    linked.CardParts = linked.Parts;
    // Makes the two arrays differ in one place, so loading one in place of the other is noticed.
    linked.CardParts[4] = 7;
    linked.Uid = "6f1c-a%b c";
    // Tab and newline also separate the fields and lines of the file, so they come back only if
    // they are escaped, and the percent sign must survive as well.
    linked.FileName = "strano\tnome\n%.vcf";
    linked.HasCard = true;
    // The fourth number is above 2^53, so it would lose digits if it passed through a double.
    linked.Stamp = { 2049, 1234567, 321, 1700000000123456789, "\"etag 1\"" };
    // The top bit is set, so the value needs all 64 bits unsigned.
    linked.CardDigest = 0xfedcba9876543210ull;
    SyncEntry trashed;
    trashed.RecordNo = 65534;
    trashed.Uid = "abc";
    trashed.FileName = "abc.vcf";
    SyncState state;
    state.Folder = "/home/u/schede con spazi";
    state.Entries = { linked, trashed };
    state.Server = "https://cloud.example.org/";
    state.User = "anna\tb";
    state.CaFile = "/etc/ca file.pem";
    state.SyncToken = "http://x/sync/42";
    return state;
}

TEST(SyncState, KeepsEveryFieldAndAnyByteOfNames)
{
    TempBookDir dir;
    const SyncState state = Sample();
    SaveSyncState("Casa.pab.sync", state);
    const LoadedSyncState loaded = LoadSyncState("Casa.pab.sync");
    ASSERT_EQ(loaded.Outcome, LoadedSyncState::Loaded);
    EXPECT_EQ(loaded.State.Folder, state.Folder);
    EXPECT_EQ(loaded.State.Entries, state.Entries);
    EXPECT_EQ(std::tie(loaded.State.Server, loaded.State.User, loaded.State.CaFile, loaded.State.SyncToken),
        std::tie(state.Server, state.User, state.CaFile, state.SyncToken));
}

TEST(SyncState, AStateOfAnEarlierVersionLoads)
{
    TempBookDir dir;
    // Eight digits for each digest, so the field keeps the right width if the number of parts
    // changes.
    const std::string parts(PartDigests().size() * 8, '0');
    WriteFileBytes("Casa.pab.sync",
        "quibro-sync 2\nfolder\t/home/u/schede\nR\t1\t" + parts
            + "\t=\t1\t2049\t77\t321\t5\tabc\tu1\tu1.vcf\n");
    const LoadedSyncState loaded = LoadSyncState("Casa.pab.sync");
    ASSERT_EQ(loaded.Outcome, LoadedSyncState::Loaded);
    EXPECT_EQ(loaded.State.Folder, "/home/u/schede");
    ASSERT_EQ(loaded.State.Entries.size(), 1u);
    // The line has no ETag, so that member of the stamp loads empty.
    EXPECT_EQ(loaded.State.Entries[0].Stamp, (CardStamp { 2049, 77, 321, 5, "" }));
    EXPECT_EQ(loaded.State.Entries[0].FileName, "u1.vcf");
    EXPECT_TRUE(loaded.State.Server.empty());
}

TEST(SyncState, AbsentOrDamaged)
{
    TempBookDir dir;
    EXPECT_EQ(LoadSyncState("Casa.pab.sync").Outcome, LoadedSyncState::Absent);
    SaveSyncState("Casa.pab.sync", Sample());
    const std::string good = FileBytes("Casa.pab.sync");
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        { "cut short", good.substr(0, good.size() - 5) },
        { "empty", "" },
        { "another file", "BEGIN:VCARD\n" },
        { "a record number of 0",
            [&] {
                std::string b = good;
                // Relies on the linked entry of Sample() having record number 3.
                b.replace(b.find("R\t3\t"), 4, "R\t0\t");
                return b;
            }() },
        { "a field missing",
            [&] {
                std::string b = good;
                // Cuts the last field together with its line end; the newline is then put back, so
                // the line is complete but one field short.
                b.erase(b.rfind('\t'));
                return b + "\n";
            }() },
    };
    for (const auto& d : damaged) {
        WriteFileBytes("Casa.pab.sync", d.bytes);
        EXPECT_EQ(LoadSyncState("Casa.pab.sync").Outcome, LoadedSyncState::Damaged) << d.what;
    }
}

} // namespace
