/*
 * Finds the single address book a URL leads to by CardDAV discovery. FindAddressBook asks
 * BooksFrom about the URL itself, then about the well-known path; BooksFrom goes from the resource
 * to its home set, if need be through the principal, and BooksIn lists the home. Propfind may move
 * the URL it is given, so later hrefs are resolved against the moved one.
 */
#include "net/address_book_search.h"

#include "net/web_address.h"

#include <algorithm>

namespace {

constexpr const char* LookProps = "<d:resourcetype/><d:displayname/><d:current-user-principal/>"
                                  "<c:addressbook-home-set/>";

// A server's name for a book, fit for one line of a terminal.
std::string OneLine(std::string text)
{
    // Taking unsigned char keeps the bytes of UTF-8 letters, negative where char is signed, from
    // falling below 0x20 and turning into spaces.
    std::replace_if(
        text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
    return text;
}

std::string ListOf(const std::vector<FoundAddressBook>& books)
{
    std::string out = "Il server ha più rubriche, indicarne una con il suo indirizzo:";
    for (const FoundAddressBook& book : books)
        out += "\n" + (book.DisplayName.empty() ? std::string() : book.DisplayName + ": ") + book.Url;
    return out;
}

// The resource of a multistatus that is url itself (the first when none says so).
const DavResource* Itself(const Multistatus& answer, const std::string& url)
{
    // The pointer returned leads into answer, which must outlive it.
    for (const DavResource& r : answer.Resources) {
        if (AsCollection(ResolvedUrl(url, r.Href)) == AsCollection(url))
            return &r;
    }
    return answer.Resources.empty() ? nullptr : &answer.Resources.front();
}

std::vector<FoundAddressBook> BooksIn(DavClient& client, std::string home)
{
    // Depth 1 asks for the home and its direct members. Without a multistatus the list stays
    // empty, which FindAddressBook reports as no book on the server.
    const auto answer = client.Propfind(home, 1, "<d:resourcetype/><d:displayname/>");
    std::vector<FoundAddressBook> books;
    if (!answer)
        return books;
    for (const DavResource& r : answer->Resources) {
        if (r.IsAddressBook)
            books.push_back({ AsCollection(FollowedUrl(home, r.Href)), OneLine(r.DisplayName) });
    }
    return books;
}

// The address books that start leads to, or nothing when it tells nothing of them.
std::optional<std::vector<FoundAddressBook>> BooksFrom(DavClient& client, std::string start)
{
    const auto answer = client.Propfind(start, 0, LookProps);
    const DavResource* self = answer ? Itself(*answer, start) : nullptr;
    if (!self)
        return std::nullopt;
    if (self->IsAddressBook)
        return std::vector<FoundAddressBook> { { AsCollection(start), OneLine(self->DisplayName) } };
    // A home named by the resource itself saves the request to the principal.
    std::string home = self->HomeHref.empty() ? std::string() : FollowedUrl(start, self->HomeHref);
    if (home.empty() && !self->PrincipalHref.empty()) {
        std::string principal = FollowedUrl(start, self->PrincipalHref);
        const auto found = client.Propfind(principal, 0, "<c:addressbook-home-set/>");
        const DavResource* p = found ? Itself(*found, principal) : nullptr;
        if (p && !p->HomeHref.empty())
            home = FollowedUrl(principal, p->HomeHref);
    }
    // Nothing, unlike an empty list, lets FindAddressBook go on to the well-known path.
    if (home.empty())
        return std::nullopt;
    return BooksIn(client, home);
}

} // namespace

// The base class is initialised before Books, so ListOf reads the list before it is moved away.
SeveralAddressBooks::SeveralAddressBooks(std::vector<FoundAddressBook> books)
    : RunError(ListOf(books))
    , Books(std::move(books))
{
}

FoundAddressBook FindAddressBook(DavClient& client, const std::string& url)
{
    std::optional<std::vector<FoundAddressBook>> books = BooksFrom(client, url);
    // Reached only when the first try returned nothing; an exception from it, such as a denied
    // login, ends the search.
    if (!books)
        books = BooksFrom(client, ResolvedUrl(url, "/.well-known/carddav"));
    if (!books)
        throw RunError("L'indirizzo non è una rubrica CardDAV: " + url);
    if (books->empty())
        throw RunError("Nessuna rubrica sul server: " + url);
    if (books->size() > 1)
        throw SeveralAddressBooks(std::move(*books));
    return books->front();
}
