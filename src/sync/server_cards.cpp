/*
 * Keeps a CardDAV address book's cards reachable by name, over WebDAV requests. Listing records in
 * hrefs_ the address the server gave for each member, and later requests use it; a name not found
 * there is put after the collection's URL. Texts fetched ahead wait in texts_ until Read takes
 * them or LookAgain drops them. The listing also sets newToken_, so List must run before NewToken
 * is asked. A write or delete carries a precondition, and the server's 412 comes back as
 * CardChangedMeanwhile.
 */
#include "sync/server_cards.h"

#include "net/dav_client.h"
#include "net/web_address.h"

#include <algorithm>

namespace {

constexpr std::size_t Batch = 100; // cards a multiget asks for

bool Ok(long status)
{
    return status >= 200 && status < 300;
}

// An ETag goes into a request's header: one of other bytes than printable ASCII is taken for none.
CardStamp ETagStamp(std::string etag)
{
    CardStamp stamp;
    // A control byte such as a line break would split the header. The stamp then stays empty, and
    // ETagOf asks the server again before a write.
    if (std::all_of(etag.begin(), etag.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; }))
        stamp.ETag = std::move(etag);
    return stamp;
}

} // namespace

// Members are initialised in the order the class declares them: collectionPath_ reads the member
// collection_, which must stay declared before it, since the parameter has been moved from by
// then.
ServerCards::ServerCards(DavClient& client, std::string collection, const SyncState& last)
    : client_(client)
    , collection_(std::move(collection))
    , collectionPath_(PathOf(collection_))
    , token_(last.SyncToken)
{
    // These cards are the base to which ChangesSinceToken applies the server's changes.
    for (const SyncEntry& e : last.Entries) {
        if (e.HasCard)
            known_.emplace(e.FileName, e.Stamp);
    }
}

bool ServerCards::TakeMember(const std::string& href, std::string& name)
{
    const std::string url = FollowedUrl(collection_, href);
    const std::string path = PathOf(url);
    // With the collection at "/book/", "/book/a.vcf" gives the name "a.vcf", while "/book/" itself
    // and "/book/sub/a.vcf" are turned down. Decoded paths are compared, so the escaping a server
    // chose does not matter.
    if (path.size() <= collectionPath_.size() || !path.starts_with(collectionPath_)
        || path.find('/', collectionPath_.size()) != std::string::npos)
        return false;
    name = path.substr(collectionPath_.size());
    hrefs_[name] = url;
    return true;
}

std::string ServerCards::HrefOf(const std::string& name) const
{
    const auto found = hrefs_.find(name);
    // A name the sync made: letters, digits, "-" and ".vcf", nothing to escape.
    return found != hrefs_.end() ? found->second : collection_ + name;
}

std::optional<std::vector<ListedCard>> ServerCards::ChangesSinceToken()
{
    // A server may answer in parts, the rest after the token it gives (a 507 for the collection).
    constexpr int MostParts = 1000;
    // The report names just what changed, so the cards of the last run are the start and those it
    // does not mention keep their stamp.
    std::unordered_map<std::string, CardStamp> now = known_;
    std::string token = token_;
    for (int part = 1;; ++part) {
        const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>"
            + XmlEscaped(token)
            + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></"
              "d:sync-collection>";
        const auto answer = client_.Report(collection_, body);
        // The limit stops a server that marks each answer as cut short from holding the run
        // forever. newToken_ is not set yet on this way out.
        if (!answer || part > MostParts)
            return std::nullopt; // a token the server no longer knows: every card is listed
        bool truncated = false;
        // An href that is no member can be the collection itself, where 507 says that more parts
        // follow. For a member, 404 means deleted, and an ETag means new or changed.
        for (const DavResource& r : answer->Resources) {
            std::string name;
            if (!TakeMember(r.Href, name))
                truncated = truncated || r.Status == 507;
            else if (r.Status == 404)
                now.erase(name);
            else if (!r.ETag.empty())
                now[name] = ETagStamp(r.ETag);
        }
        token = answer->SyncToken;
        if (!truncated || token.empty())
            break;
    }
    newToken_ = token;
    std::vector<ListedCard> cards;
    for (auto& [name, stamp] : now)
        cards.push_back({ name, std::move(stamp) });
    return cards;
}

std::vector<ListedCard> ServerCards::EveryCard()
{
    std::string url = collection_;
    // Depth 1 brings the collection's own entry besides its members: that entry gives the sync
    // token, the members give the cards, and nested collections are passed over.
    const auto answer = client_.Propfind(url, 1, "<d:getetag/><d:resourcetype/><d:sync-token/>");
    if (!answer)
        throw RunError("L'indirizzo non è una rubrica CardDAV: " + collection_);
    std::vector<ListedCard> cards;
    for (const DavResource& r : answer->Resources) {
        std::string name;
        if (!r.IsCollection && TakeMember(r.Href, name))
            cards.push_back({ name, ETagStamp(r.ETag) });
        else if (PathOf(AsCollection(ResolvedUrl(collection_, r.Href))) == collectionPath_)
            newToken_ = r.SyncToken;
    }
    return cards;
}

std::vector<ListedCard> ServerCards::List()
{
    // With no token, or one the report does not accept, the full listing is used instead.
    if (!token_.empty()) {
        if (auto changes = ChangesSinceToken())
            return std::move(*changes);
    }
    return EveryCard();
}

void ServerCards::WillRead(const std::vector<std::string>& names)
{
    // 250 names make three requests, of 100, 100 and 50 cards.
    for (std::size_t from = 0; from < names.size(); from += Batch) {
        std::string body
            = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<c:addressbook-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
              "<d:prop><d:getetag/><c:address-data/></d:prop>";
        for (std::size_t i = from; i < std::min(names.size(), from + Batch); ++i)
            body += "<d:href>" + XmlEscaped(HrefOf(names[i])) + "</d:href>";
        body += "</c:addressbook-multiget>";
        const auto answer = client_.Report(collection_, body);
        if (!answer)
            return; // read one by one
        for (const DavResource& r : answer->Resources) {
            std::string name;
            // A card that comes without text is not kept, so Read fetches it by itself.
            if (TakeMember(r.Href, name) && !r.AddressData.empty())
                texts_[name] = r.AddressData;
        }
    }
}

std::string ServerCards::Read(const std::string& name)
{
    const auto ahead = texts_.find(name);
    if (ahead != texts_.end()) {
        // A text fetched ahead is handed out once: a second Read of the same card asks the server.
        std::string text = std::move(ahead->second);
        texts_.erase(ahead);
        return text;
    }
    HttpAnswer answer = client_.Send({ "GET", HrefOf(name), {}, {} });
    if (answer.Status == 404)
        throw CardChangedMeanwhile { name }; // deleted since it was listed
    if (!Ok(answer.Status))
        throw RunError(
            HrefOf(name) + ": scheda non letta dal server (HTTP " + std::to_string(answer.Status) + ")");
    return std::move(answer.Body);
}

std::optional<ListedCard> ServerCards::LookAgain(const std::string& name)
{
    // The text fetched ahead may be older than the ETag about to be returned, so the next Read
    // must fetch it anew.
    texts_.erase(name);
    std::string url = HrefOf(name);
    const auto answer = client_.Propfind(url, 0, "<d:getetag/>");
    if (!answer || answer->Resources.empty())
        return std::nullopt;
    return ListedCard { name, ETagStamp(answer->Resources.front().ETag) };
}

std::string ServerCards::ETagOf(const std::string& name, const CardStamp& seen)
{
    if (!seen.ETag.empty())
        return seen.ETag;
    // Listed without one: asked again, so that no write or delete is unconditional.
    const auto now = LookAgain(name);
    if (!now)
        throw CardChangedMeanwhile { name };
    if (now->Stamp.ETag.empty())
        throw CardRefused(name + ": il server non indica la versione della scheda (ETag), non modificata");
    return now->Stamp.ETag;
}

void ServerCards::ThrowRefused(const std::string& name, long status) const
{
    // 412 is the answer to a failed If-Match or If-None-Match: the card is not as it was seen.
    if (status == 412)
        throw CardChangedMeanwhile { name };
    const std::string code = " (HTTP " + std::to_string(status) + ")";
    // CardRefused is itself a RunError, so a caller that goes on after a refusal has to catch it
    // before the general error.
    if (status == 403 || status == 413 || status == 415 || status == 507)
        throw CardRefused(name + ": scheda rifiutata dal server" + code);
    // An error line names the card by its address, escaped: any byte a server gave is safe there.
    throw RunError(HrefOf(name) + ": errore del server" + code);
}

CardStamp ServerCards::Write(const std::string& name, std::string_view text, const CardStamp* seen)
{
    std::vector<std::string> headers { "Content-Type: text/vcard; charset=utf-8" };
    // If-Match lets the PUT through while the card still has that ETag; "If-None-Match: *" does so
    // while nothing is at the address, so a new card replaces no other.
    headers.push_back(seen ? "If-Match: " + ETagOf(name, *seen) : "If-None-Match: *");
    const HttpAnswer answer = client_.Send({ "PUT", HrefOf(name), std::move(headers), std::string(text) });
    if (!Ok(answer.Status))
        ThrowRefused(name, answer.Status);
    const auto etag = answer.Headers.find("etag");
    // A weak or missing ETag says nothing of these bytes: the next run reads the card again.
    if (etag == answer.Headers.end() || etag->second.starts_with("W/"))
        return {};
    return ETagStamp(etag->second);
}

void ServerCards::Delete(const std::string& name, const CardStamp& seen)
{
    const HttpAnswer answer
        = client_.Send({ "DELETE", HrefOf(name), { "If-Match: " + ETagOf(name, seen) }, {} });
    // Unlike in Write, a 404 is success here, while a 412 still becomes CardChangedMeanwhile.
    if (!Ok(answer.Status) && answer.Status != 404)
        ThrowRefused(name, answer.Status);
}
