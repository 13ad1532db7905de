/*
 * Checks how ReadMultistatus turns a server's WebDAV answer into resources, and how XmlEscaped
 * prepares text to be sent. Good answers are written inline as XML and compared field by field,
 * whatever prefixes their namespaces carry. Unusable ones must throw a RunError, whose message
 * ErrorOf hands back for comparison.
 */
#include "net/multistatus.h"

#include "base/run_error.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace {

const std::string Head = "<?xml version=\"1.0\"?>\n";

TEST(Multistatus, ReadsEachResourceWhateverThePrefixes)
{
    // The hrefs nested in the principal and the home set must not replace the response's own, and
    // tok-1 inside the prop must stay apart from tok-2 at the end of the answer. The third
    // response has its status outside any propstat.
    const Multistatus answer = ReadMultistatus(Head
        + "<x:multistatus xmlns:x=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\">"
          "<x:response><x:href> /anna/rubrica/ </x:href><x:propstat><x:prop><x:resourcetype><x:collection/>"
          "<card:addressbook/></x:resourcetype><x:displayname>Casa &amp; lavoro</x:displayname>"
          "<x:sync-token>tok-1</x:sync-token><x:current-user-principal><x:href>/anna/</x:href>"
          "</x:current-user-principal><card:addressbook-home-set><x:href>/anna/</x:href>"
          "</card:addressbook-home-set></x:prop><x:status>HTTP/1.1 200 "
          "OK</x:status></x:propstat></x:response>"
          "<x:response><x:href>/anna/rubrica/a.vcf</x:href><x:propstat><x:prop><x:getetag>\"e1\"</x:getetag>"
          "<card:address-data>BEGIN:VCARD&#13;\nFN:A&#13;\nEND:VCARD&#13;\n</card:address-data></x:prop>"
          "<x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response>"
          "<x:response><x:href>/anna/rubrica/gone.vcf</x:href><x:status>HTTP/1.1 404 Not Found</x:status>"
          "</x:response><x:sync-token>tok-2</x:sync-token></x:multistatus>");
    ASSERT_EQ(answer.Resources.size(), 3u);
    const DavResource& book = answer.Resources[0];
    EXPECT_EQ(book.Href, "/anna/rubrica/");
    EXPECT_TRUE(book.IsCollection && book.IsAddressBook);
    EXPECT_EQ(book.DisplayName, "Casa & lavoro");
    EXPECT_EQ(book.SyncToken, "tok-1");
    EXPECT_EQ(book.PrincipalHref, "/anna/");
    EXPECT_EQ(book.HomeHref, "/anna/");
    const DavResource& card = answer.Resources[1];
    EXPECT_EQ(card.ETag, "\"e1\"");
    // XML parsers turn a literal CR LF into LF, so a carriage return survives only as a character
    // reference.
    EXPECT_EQ(card.AddressData, "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n")
        << "a card as it is, its escaped carriage returns too";
    EXPECT_FALSE(card.IsCollection);
    EXPECT_EQ(answer.Resources[2].Status, 404);
    EXPECT_EQ(answer.SyncToken, "tok-2");
}

TEST(Multistatus, TakesPropertiesOnlyFromASuccessfulPropstat)
{
    const Multistatus answer = ReadMultistatus(Head
        + "<multistatus xmlns=\"DAV:\"><response><href>/a/</href>"
          "<propstat><prop><displayname>vero</displayname></prop><status>HTTP/1.1 200 OK</status></propstat>"
          "<propstat><prop><getetag>falso</getetag></prop><status>HTTP/1.1 404 Not Found</status></propstat>"
          "</response></multistatus>");
    ASSERT_EQ(answer.Resources.size(), 1u);
    EXPECT_EQ(answer.Resources[0].DisplayName, "vero");
    // falso stands in the propstat with status 404, so the ETag stays empty.
    EXPECT_EQ(answer.Resources[0].ETag, "");
}

TEST(Multistatus, AnythingElseIsAnInvalidAnswer)
{
    // The fourth case has the right element name in the wrong namespace, so matching the name
    // alone would not do; the third breaks off inside an href.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "a web page", "<html><body>Benvenuti</body></html>" },
        { "cut short", Head + "<multistatus xmlns=\"DAV:\"><response><href>/a" },
        { "another namespace", Head + "<multistatus xmlns=\"urn:x\"></multistatus>" },
        { "a response without href", Head + "<multistatus xmlns=\"DAV:\"><response/></multistatus>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { ReadMultistatus(c.text); }), "Risposta del server non valida") << c.what;
}

TEST(Multistatus, ExpandsNoEntityAndLoadsNothing)
{
    // The entity names a local file. Its reference adds nothing to the href, and declaring it does
    // not make the answer invalid.
    const Multistatus answer = ReadMultistatus(Head
        + "<!DOCTYPE m [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
          "<multistatus xmlns=\"DAV:\"><response><href>/a/&secret;</href></response></multistatus>");
    ASSERT_EQ(answer.Resources.size(), 1u);
    EXPECT_EQ(answer.Resources[0].Href, "/a/");
}

TEST(Multistatus, EscapesTextForARequest)
{
    // If the ampersand were replaced after the others, the one in &lt; would be escaped again,
    // giving &amp;lt;.
    EXPECT_EQ(XmlEscaped("/a&b/<c>\"d\".vcf"), "/a&amp;b/&lt;c&gt;&quot;d&quot;.vcf");
}

} // namespace
