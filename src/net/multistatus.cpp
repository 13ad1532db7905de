/*
 * Turns the XML of a WebDAV multistatus into plain structs with libxml2. ReadMultistatus parses
 * the text and walks the root's children; each response goes through ReadResponse, which hands the
 * props of its 2xx propstats to ReadProps. The small helpers above them find elements and read
 * text, and they give an empty string or 0 for a missing element, so that only a missing href or a
 * wrong root ends in ThrowInvalid. Strings are copied out, so nothing in the result points into
 * the parsed document.
 */
#include "net/multistatus.h"

#include "base/run_error.h"

#include <climits>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

namespace {

constexpr const char* Dav = "DAV:";
constexpr const char* CardDav = "urn:ietf:params:xml:ns:carddav";

[[noreturn]] void ThrowInvalid()
{
    throw RunError("Risposta del server non valida");
}

// Compares the namespace address, not the prefix, because each server picks its own prefixes. An
// element with no namespace never matches.
bool Is(const xmlNode* node, const char* ns, const char* name)
{
    return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href
        && std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0
        && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks at direct children only and returns the first match; node must not be null.
const xmlNode* Child(const xmlNode* node, const char* ns, const char* name)
{
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (Is(c, ns, name))
            return c;
    }
    return nullptr;
}

std::string WholeText(const xmlNode* node)
{
    if (!node)
        return {};
    // xmlNodeGetContent returns a new string that the caller must free, hence the xmlFree deleter.
    const std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(node), xmlFree);
    return text ? reinterpret_cast<const char*>(text.get()) : "";
}

// Without the white space around it.
std::string Text(const xmlNode* node)
{
    const std::string out = WholeText(node);
    const std::size_t first = out.find_first_not_of(" \t\r\n");
    const std::size_t last = out.find_last_not_of(" \t\r\n");
    // Text of white space alone finds no first character and gives an empty string. For "\n  /a/
    // \n", first is 3 and last is 5, so 3 characters are kept.
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// "HTTP/1.1 404 Not Found": 404; anything else 0.
int StatusCode(const xmlNode* status)
{
    const std::string line = Text(status);
    const std::size_t space = line.find(' ');
    // In "HTTP/1.1 404 Not Found" the space is at 8 and the digits at 9 to 11, so at least 12
    // characters are needed. A missing status element arrives as empty text and gives 0 here.
    if (space == std::string::npos || line.size() < space + 4)
        return 0;
    int code = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

// The address sits one level down, in an href inside the named property.
std::string HrefIn(const xmlNode* prop, const char* ns, const char* name)
{
    const xmlNode* holder = Child(prop, ns, name);
    return holder ? Text(Child(holder, Dav, "href")) : std::string();
}

void ReadProps(const xmlNode* prop, DavResource& r)
{
    if (const xmlNode* etag = Child(prop, Dav, "getetag"))
        r.ETag = Text(etag);
    if (const xmlNode* name = Child(prop, Dav, "displayname"))
        r.DisplayName = Text(name);
    if (const xmlNode* type = Child(prop, Dav, "resourcetype")) {
        r.IsCollection = Child(type, Dav, "collection") != nullptr;
        r.IsAddressBook = Child(type, CardDav, "addressbook") != nullptr;
    }
    if (const xmlNode* token = Child(prop, Dav, "sync-token"))
        r.SyncToken = Text(token);
    r.PrincipalHref = HrefIn(prop, Dav, "current-user-principal");
    r.HomeHref = HrefIn(prop, CardDav, "addressbook-home-set");
    // Not trimmed, unlike the other values: line breaks are part of a card's text.
    if (const xmlNode* data = Child(prop, CardDav, "address-data"))
        r.AddressData = WholeText(data);
}

DavResource ReadResponse(const xmlNode* response)
{
    DavResource r;
    const xmlNode* href = Child(response, Dav, "href");
    if (!href)
        ThrowInvalid();
    r.Href = Text(href);
    r.Status = StatusCode(Child(response, Dav, "status"));
    for (const xmlNode* c = response->children; c; c = c->next) {
        if (!Is(c, Dav, "propstat"))
            continue;
        const int status = StatusCode(Child(c, Dav, "status"));
        const xmlNode* prop = Child(c, Dav, "prop");
        // A server lists properties it lacks under a 404 propstat; skipping it leaves their fields
        // at the defaults. A propstat with no readable status counts as 0 and is skipped too.
        if (prop && status >= 200 && status < 300)
            ReadProps(prop, r);
    }
    return r;
}

} // namespace

Multistatus ReadMultistatus(std::string_view xml)
{
    // xmlReadMemory takes its length as an int, so a larger size would be cut by the cast.
    if (xml.size() > INT_MAX)
        ThrowInvalid();
    const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // Text that is not well-formed gives a null doc and so a null root, and ends here like a wrong
    // root element.
    if (!root || !Is(root, Dav, "multistatus"))
        ThrowInvalid();
    Multistatus out;
    for (const xmlNode* c = root->children; c; c = c->next) {
        if (Is(c, Dav, "response"))
            out.Resources.push_back(ReadResponse(c));
        else if (Is(c, Dav, "sync-token"))
            out.SyncToken = Text(c);
    }
    return out;
}

std::string XmlEscaped(std::string_view text)
{
    // libxml2 wants a zero-terminated string, which a string_view does not promise.
    const std::string copy(text);
    const std::unique_ptr<xmlChar, void (*)(void*)> escaped(
        xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar*>(copy.c_str())), xmlFree);
    if (!escaped)
        throw RunError("Out of memory");
    return reinterpret_cast<const char*>(escaped.get());
}
