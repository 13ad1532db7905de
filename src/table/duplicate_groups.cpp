#include "table/duplicate_groups.h"

#include "table/duplicate_keys.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

namespace {

// Contacts joined so far: a forest whose roots stand for their groups.
class Links {
public:
    explicit Links(std::size_t count)
        : parent_(count)
    {
        std::iota(parent_.begin(), parent_.end(), std::uint32_t { 0 });
    }

    std::uint32_t Root(std::uint32_t i)
    {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void Join(std::uint32_t a, std::uint32_t b) { parent_[Root(a)] = Root(b); }

private:
    std::vector<std::uint32_t> parent_;
};

struct Link {
    std::uint32_t Candidate;
    unsigned Reason;
};

// Every key seen, by its text with a letter for its kind in front, and the candidates that hold
// it, latest first.
class KeyHolders {
public:
    KeyHolders(std::size_t candidates, const KeptApart& apart)
        : links_(candidates)
        , apart_(apart)
    {
        heads_.reserve(candidates * 2);
        holders_.reserve(candidates * 2);
    }

    void Add(std::string key, std::uint32_t candidate, unsigned reason)
    {
        const auto [it, isNew] = heads_.try_emplace(std::move(key), NoHolder);
        // Without pairs kept apart one link joins the key's holders; with them, every holder not
        // kept apart is linked, so that one pair apart never splits the others.
        bool linked = false;
        for (std::uint32_t h = it->second; h != NoHolder; h = holders_[h].Next) {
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
        holders_.push_back({ candidate, it->second });
        it->second = static_cast<std::uint32_t>(holders_.size() - 1);
    }

    Links& Joined() { return links_; }
    const std::vector<Link>& Made() const { return made_; }

private:
    static constexpr std::uint32_t NoHolder = UINT32_MAX;
    struct Holder {
        std::uint32_t Candidate;
        std::uint32_t Next;
    };
    Links links_;
    const KeptApart& apart_;
    std::unordered_map<std::string, std::uint32_t> heads_;
    std::vector<Holder> holders_;
    std::vector<Link> made_;
};

void AddKeys(KeyHolders& keys, const DuplicateCandidate& c, std::uint32_t i)
{
    std::string surname = FoldedName(c.Surname);
    std::string name = FoldedName(c.FirstName);
    if (!surname.empty() && !name.empty()) {
        // The pair in one order whichever field holds which, so that swapped names meet.
        if (name < surname)
            std::swap(name, surname);
        keys.Add("n" + surname + '\0' + name, i, SameNames);
    }
    for (const std::string_view number : c.Numbers)
        if (std::string digits = NumberDigits(number); !digits.empty())
            keys.Add("t" + digits, i, SameNumber);
    if (std::string mail = FoldedMail(c.Mail); !mail.empty())
        keys.Add("m" + mail, i, SameMail);
    for (const std::string_view extra : c.Extras) {
        if (std::string digits = ExtraNumberDigits(extra); !digits.empty())
            keys.Add("t" + digits, i, SameNumber);
        else if (std::string mail = FoldedMail(extra); !mail.empty())
            keys.Add("m" + mail, i, SameMail);
    }
}

} // namespace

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

std::vector<DuplicateGroup> FindDuplicateGroups(
    const std::vector<DuplicateCandidate>& candidates, const KeptApart& apart)
{
    KeyHolders keys(candidates.size(), apart);
    for (std::uint32_t i = 0; i < candidates.size(); ++i)
        AddKeys(keys, candidates[i], i);

    // A group for each root that links reached, numbered as they are met.
    Links& links = keys.Joined();
    std::unordered_map<std::uint32_t, std::size_t> groupOfRoot;
    std::vector<DuplicateGroup> groups;
    for (const Link& link : keys.Made()) {
        const auto [it, isNew] = groupOfRoot.try_emplace(links.Root(link.Candidate), groups.size());
        if (isNew)
            groups.emplace_back();
        groups[it->second].Reasons |= link.Reason;
    }
    for (std::uint32_t i = 0; i < candidates.size(); ++i)
        if (const auto it = groupOfRoot.find(links.Root(i)); it != groupOfRoot.end())
            groups[it->second].Records.push_back(candidates[i].RecordNo);
    for (DuplicateGroup& group : groups)
        std::sort(group.Records.begin(), group.Records.end());
    std::sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.Records.front() < b.Records.front();
    });
    return groups;
}
