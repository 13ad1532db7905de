#include "sync/match_contacts.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Surname and first name, as one key.
std::uint64_t NamesOf(const MatchKey& k)
{
    constexpr auto surname = static_cast<std::size_t>(ContactPart::Surname);
    constexpr auto firstName = static_cast<std::size_t>(ContactPart::FirstName);
    return std::uint64_t { k.Parts[surname] } << 32 | k.Parts[firstName];
}

// The book indexes of each key, in increasing order.
using Index = std::unordered_map<std::uint64_t, std::vector<int>>;

// The first index of key after last, or -1.
int FirstAfter(const Index& index, std::uint64_t key, int last)
{
    const auto found = index.find(key);
    if (found == index.end())
        return -1;
    const auto next = std::upper_bound(found->second.begin(), found->second.end(), last);
    return next == found->second.end() ? -1 : *next;
}

class Matcher {
public:
    Matcher(const std::vector<MatchKey>& state, const std::vector<MatchKey>& book)
        : state_(state)
        , book_(book)
        , taken_(book.size(), false)
    {
        match_.BookIndexOf.assign(state.size(), -1);
    }

    ContactMatch Run()
    {
        PairEqual();
        // The stretches between contacts paired as equal.
        int s = 0, b = 0;
        for (int i = 0; i <= static_cast<int>(state_.size()); ++i) {
            if (i < static_cast<int>(state_.size()) && match_.BookIndexOf[i] < 0)
                continue;
            const int nextB = i < static_cast<int>(state_.size()) ? match_.BookIndexOf[i]
                                                                  : static_cast<int>(book_.size());
            PairStretch(s, i, b, nextB);
            s = i + 1;
            b = nextB + 1;
        }
        // Trashed contacts may leave with the emptying of the trash; at least half of the others
        // must be found by their texts.
        const int strong = anchors_ + namePairs_;
        const auto kept
            = std::count_if(state_.begin(), state_.end(), [](const MatchKey& k) { return !k.Expendable; });
        match_.Belongs = state_.empty() || (strong > 0 && 2 * strong >= kept);
        return match_;
    }

private:
    // Equal in every part, in order: each state entry takes the first equal contact after the
    // one paired before it (those before are all taken or passed over).
    void PairEqual()
    {
        Index byDigest;
        for (int j = 0; j < static_cast<int>(book_.size()); ++j)
            byDigest[ContactDigest(book_[j].Parts)].push_back(j);
        int last = -1;
        for (std::size_t i = 0; i < state_.size(); ++i) {
            const int j = FirstAfter(byDigest, ContactDigest(state_[i].Parts), last);
            if (j >= 0) {
                Pair(static_cast<int>(i), j);
                last = j;
                ++anchors_;
            }
        }
    }

    void PairStretch(int s0, int s1, int b0, int b1)
    {
        if (s0 >= s1 || b0 >= b1)
            return;
        // Same names, in order, as for equal contacts.
        Index byNames;
        for (int j = b0; j < b1; ++j)
            byNames[NamesOf(book_[j])].push_back(j);
        int last = b0 - 1;
        for (int i = s0; i < s1; ++i) {
            const int j = FirstAfter(byNames, NamesOf(state_[i]), last);
            if (j >= 0) {
                Pair(i, j);
                last = j;
                ++namePairs_;
            }
        }
        std::vector<int> restS, restB;
        for (int i = s0; i < s1; ++i) {
            if (match_.BookIndexOf[i] < 0)
                restS.push_back(i);
        }
        for (int j = b0; j < b1; ++j) {
            if (!taken_[j])
                restB.push_back(j);
        }
        if (restS.size() > restB.size())
            std::erase_if(restS, [this](int i) { return state_[i].Expendable; });
        if (restS.size() == restB.size()) {
            for (std::size_t k = 0; k < restS.size(); ++k)
                Pair(restS[k], restB[k]);
            return;
        }
        // Numbers have not moved before this stretch: the same number is the same contact.
        if (s0 > 0 && book_[b0 - 1].RecordNo != state_[s0 - 1].RecordNo)
            return;
        std::unordered_map<std::uint16_t, int> byNumber; // a book's record numbers differ
        for (const int j : restB)
            byNumber.emplace(book_[j].RecordNo, j);
        for (const int i : restS) {
            const auto found = byNumber.find(state_[i].RecordNo);
            if (found != byNumber.end() && !taken_[found->second])
                Pair(i, found->second);
        }
    }

    void Pair(int i, int j)
    {
        match_.BookIndexOf[i] = j;
        taken_[j] = true;
    }

    const std::vector<MatchKey>& state_;
    const std::vector<MatchKey>& book_;
    std::vector<bool> taken_;
    ContactMatch match_;
    int anchors_ = 0;
    int namePairs_ = 0;
};

} // namespace

ContactMatch MatchContacts(const std::vector<MatchKey>& state, const std::vector<MatchKey>& book)
{
    return Matcher(state, book).Run();
}
