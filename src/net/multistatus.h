#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a WebDAV multistatus answer (PROPFIND, REPORT) says of each resource, as far as the sync
// asks. Properties count only from a propstat whose status is 2xx.
struct DavResource {
    std::string Href; // as the server wrote it, percent-escapes kept
    int Status = 0; // the response's own status (a sync-collection's 404 for a removed card), or 0
    std::string ETag;
    std::string DisplayName;
    bool IsCollection = false;
    bool IsAddressBook = false;
    std::string SyncToken; // the collection's sync-token property
    std::string PrincipalHref; // current-user-principal
    std::string HomeHref; // addressbook-home-set
    std::string AddressData; // the card itself, in an addressbook-multiget answer
};

struct Multistatus {
    std::vector<DavResource> Resources;
    std::string SyncToken; // a sync-collection answer's new token
};

// Throws RunError "Risposta del server non valida" for anything but a well-formed multistatus;
// no entity is expanded and nothing is loaded from the network.
Multistatus ReadMultistatus(std::string_view xml);

// text with "&", "<", ">" and quotes escaped, to stand in an XML element or attribute.
std::string XmlEscaped(std::string_view text);
