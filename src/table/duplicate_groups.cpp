#include "table/duplicate_groups.h"

#include "table/duplicate_keys.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::uint32_t None = UINT32_MAX;

// Contacts joined so far: a forest whose roots stand for their groups.
class Links {
public:
    std::uint32_t Add()
    {
        parent_.push_back(static_cast<std::uint32_t>(parent_.size()));
        return parent_.back();
    }
    std::uint32_t Root(std::uint32_t i)
    {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void Join(std::uint32_t a, std::uint32_t b) { parent_[Root(a)] = Root(b); }
    void Reserve(std::size_t n) { parent_.reserve(n); }

private:
    std::vector<std::uint32_t> parent_;
};

// Every key seen, its bytes kept one after the other in one text, found by an open-addressing
// table of their hashes: a large book's keys cost no allocation each.
class KeySet {
public:
    explicit KeySet(std::size_t expected) { Grow(std::max<std::size_t>(1024, expected * 10 / 7 + 1)); }

    // Room for count more keys.
    void Reserve(std::size_t count)
    {
        if ((used_ + count) * 10 > slots_.size() * 7)
            Grow((used_ + count) * 2);
    }
    // Asks for the slot of a hash ahead, so that the misses of many keys overlap.
    void Prefetch(std::size_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

    // The place of the first holder of key, whose hash is given; None for a key not seen before.
    // Reserve has made room for it.
    std::uint32_t& Head(std::string_view key, std::size_t hash)
    {
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (s.Length == 0) {
                s = { static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(text_.size()),
                    static_cast<std::uint32_t>(key.size()), None };
                text_ += key;
                ++used_;
                return s.Head;
            }
            if (s.Hash == static_cast<std::uint32_t>(hash) && KeyAt(s) == key)
                return s.Head;
        }
    }

private:
    struct Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Offset = 0;
        std::uint32_t Length = 0; // 0: free; every key has its kind's letter at least
        std::uint32_t Head = None;
    };

    std::string_view KeyAt(const Slot& s) const { return std::string_view(text_).substr(s.Offset, s.Length); }

    void Grow(std::size_t size)
    {
        std::size_t n = 1;
        while (n < size)
            n *= 2;
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(n));
        for (const Slot& s : old) {
            if (s.Length == 0)
                continue;
            const std::size_t hash = std::hash<std::string_view> {}(KeyAt(s));
            std::size_t i = hash & (n - 1);
            while (slots_[i].Length != 0)
                i = (i + 1) & (n - 1);
            slots_[i] = s;
        }
    }

    std::string text_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

struct Link {
    std::uint32_t Candidate;
    unsigned Reason;
};

} // namespace

// The keys and their holders, each key's holders latest first, and the links made. Keys wait in
// batches, so that the table's slots for a batch are fetched from memory at once.
class DuplicateFinder::Keys {
public:
    Keys(KeptApart apart, std::size_t expected)
        : set_(expected * 4)
        , apart_(std::move(apart))
    {
        links_.Reserve(expected);
        holders_.reserve(expected * 4);
    }

    void Add(const DuplicateCandidate& c)
    {
        const std::uint32_t i = links_.Add();
        AddNames(c, i);
        for (const std::string_view number : c.Numbers)
            AddFormed(AppendNumberDigits, number, 't', i, SameNumber);
        AddFormed(AppendFoldedMail, c.Mail, 'm', i, SameMail);
        for (const std::string_view extra : c.Extras) {
            key_.assign(1, 't');
            AppendExtraNumberDigits(key_, extra);
            if (key_.size() > 1)
                AddKey(i, SameNumber);
            else
                AddFormed(AppendFoldedMail, extra, 'm', i, SameMail);
        }
    }

    // Links the keys that wait.
    void Flush()
    {
        set_.Reserve(waiting_.size());
        for (const Waiting& w : waiting_)
            set_.Prefetch(w.Hash);
        for (const Waiting& w : waiting_)
            LinkHolders(set_.Head(std::string_view(waitingText_).substr(w.Offset, w.Length), w.Hash),
                w.Candidate, w.Reason);
        waiting_.clear();
        waitingText_.clear();
    }

    Links& Joined() { return links_; }
    const std::vector<Link>& Made() const { return made_; }

private:
    void AddNames(const DuplicateCandidate& c, std::uint32_t i)
    {
        surname_.clear();
        name_.clear();
        AppendFoldedName(surname_, c.Surname);
        AppendFoldedName(name_, c.FirstName);
        if (surname_.empty() || name_.empty())
            return;
        // The pair in one order whichever field holds which, so that swapped names meet.
        const bool swapped = name_ < surname_;
        key_.assign(1, 'n');
        key_ += swapped ? name_ : surname_;
        key_ += '\0';
        key_ += swapped ? surname_ : name_;
        AddKey(i, SameNames);
    }

    void AddFormed(void (*append)(std::string&, std::string_view), std::string_view text, char kind,
        std::uint32_t i, unsigned reason)
    {
        key_.assign(1, kind);
        append(key_, text);
        if (key_.size() > 1)
            AddKey(i, reason);
    }

    void AddKey(std::uint32_t candidate, unsigned reason)
    {
        waiting_.push_back(
            { std::hash<std::string_view> {}(key_), static_cast<std::uint32_t>(waitingText_.size()),
                static_cast<std::uint32_t>(key_.size()), candidate, reason });
        waitingText_ += key_;
        if (waiting_.size() == Batch)
            Flush();
    }

    // Without pairs kept apart one link joins a key's holders; with them, every holder not kept
    // apart is linked, so that one pair apart never splits the others.
    void LinkHolders(std::uint32_t& head, std::uint32_t candidate, unsigned reason)
    {
        bool linked = false;
        for (std::uint32_t h = head; h != None; h = holders_[h].Next) {
            const std::uint32_t other = holders_[h].Candidate;
            if (other == candidate)
                return;
            if (apart_ && apart_(other, candidate))
                continue;
            if (!linked)
                made_.push_back({ candidate, reason });
            linked = true;
            links_.Join(other, candidate);
            if (!apart_)
                break;
        }
        holders_.push_back({ candidate, head });
        head = static_cast<std::uint32_t>(holders_.size() - 1);
    }

    struct Holder {
        std::uint32_t Candidate;
        std::uint32_t Next;
    };
    struct Waiting {
        std::size_t Hash;
        std::uint32_t Offset, Length; // in waitingText_
        std::uint32_t Candidate;
        unsigned Reason;
    };
    static constexpr std::size_t Batch = 256;
    KeySet set_;
    KeptApart apart_;
    Links links_;
    std::vector<Holder> holders_;
    std::vector<Link> made_;
    std::vector<Waiting> waiting_;
    std::string waitingText_;
    std::string key_, surname_, name_; // reused for every key
};

std::vector<std::string_view> ReasonNames(unsigned reasons)
{
    std::vector<std::string_view> names;
    if (reasons & SameNames)
        names.push_back("nomi");
    if (reasons & SameNumber)
        names.push_back("numero");
    if (reasons & SameMail)
        names.push_back("mail");
    return names;
}

DuplicateFinder::DuplicateFinder(KeptApart apart, std::size_t expected)
    : keys_(std::make_unique<Keys>(std::move(apart), expected))
{
    records_.reserve(expected);
}

DuplicateFinder::~DuplicateFinder() = default;

void DuplicateFinder::Add(const DuplicateCandidate& candidate)
{
    keys_->Add(candidate);
    records_.push_back(candidate.RecordNo);
}

std::vector<DuplicateGroup> DuplicateFinder::Groups()
{
    keys_->Flush();
    // A group for each root that links reached, numbered as they are met.
    Links& links = keys_->Joined();
    std::unordered_map<std::uint32_t, std::size_t> groupOfRoot;
    std::vector<DuplicateGroup> groups;
    for (const Link& link : keys_->Made()) {
        const auto [it, isNew] = groupOfRoot.try_emplace(links.Root(link.Candidate), groups.size());
        if (isNew)
            groups.emplace_back();
        groups[it->second].Reasons |= link.Reason;
    }
    for (std::uint32_t i = 0; i < records_.size(); ++i)
        if (const auto it = groupOfRoot.find(links.Root(i)); it != groupOfRoot.end())
            groups[it->second].Records.push_back(records_[i]);
    for (DuplicateGroup& group : groups)
        std::sort(group.Records.begin(), group.Records.end());
    std::sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.Records.front() < b.Records.front();
    });
    return groups;
}
