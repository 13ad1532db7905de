#pragma once

#include "sync/card_place.h"
#include "sync/conflict_words.h"

#include <unordered_map>

class DavClient;

// An address book on a CardDAV server as a place of cards, each known by its ETag. The listing
// asks only what changed since the last run's sync token where the server offers one, else the
// ETag of every card; cards are fetched in batches; every write is conditional on the version
// seen, so nothing the server changed since is overwritten.
class ServerCards : public CardPlace {
public:
    // collection: the address book's URL, ending in "/"; last: the state of the last sync with it.
    ServerCards(DavClient& client, std::string collection, const SyncState& last);

    const std::string& Where() const override { return collection_; }
    std::string_view From() const override { return FromServer; }
    std::vector<ListedCard> List() override;
    void WillRead(const std::vector<std::string>& names) override;
    std::string Read(const std::string& name) override;
    std::optional<ListedCard> LookAgain(const std::string& name) override;
    CardStamp Write(const std::string& name, std::string_view text, const CardStamp* seen) override;
    void Delete(const std::string& name, const CardStamp& seen) override;
    void Flush() override { }

    // The collection's sync token as it stood when listed, for the next run; empty when the
    // server offers none.
    const std::string& NewToken() const { return newToken_; }

private:
    std::optional<std::vector<ListedCard>> ChangesSinceToken();
    std::vector<ListedCard> EveryCard();
    // The card of a member's href, unless it is no card of this collection.
    bool TakeMember(const std::string& href, std::string& name);
    std::string HrefOf(const std::string& name) const;
    // The ETag of the version seen, asked again when the listing gave none.
    std::string ETagOf(const std::string& name, const CardStamp& seen);
    // A failed write of name: what the status means.
    [[noreturn]] void ThrowRefused(const std::string& name, long status) const;

    DavClient& client_;
    std::string collection_;
    std::string collectionPath_; // decoded
    std::string token_;
    std::unordered_map<std::string, CardStamp> known_; // the last run's cards
    std::unordered_map<std::string, std::string> hrefs_; // by name, as the server wrote them
    std::unordered_map<std::string, std::string> texts_; // fetched ahead
    std::string newToken_;
};
