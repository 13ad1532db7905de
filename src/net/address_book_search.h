#pragma once

#include "net/dav_client.h"

#include <string>
#include <vector>

struct FoundAddressBook {
    std::string Url;
    std::string DisplayName;
};

// The account holds more than one address book: the caller names one of Books. The message
// lists them, one a line.
class SeveralAddressBooks : public RunError {
public:
    explicit SeveralAddressBooks(std::vector<FoundAddressBook> books);
    std::vector<FoundAddressBook> Books;
};

// The address book at url, or the only one of the account that url (a server's or an account's
// address) leads to: the collection itself, its current-user-principal and addressbook-home-set,
// with /.well-known/carddav when url itself does not tell. Throws SeveralAddressBooks, and
// RunError when url leads to no address book.
FoundAddressBook FindAddressBook(DavClient& client, const std::string& url);
