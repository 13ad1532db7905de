#pragma once

#include <map>
#include <string>
#include <vector>

// The command line of quibro-book: one command, its operands and its options, in any order;
// "--" ends the options.
struct BookArguments {
    bool Help = false;
    bool Version = false;
    std::string Command;
    std::vector<std::string> Operands;
    std::map<std::string, std::string> Options; // by long name; a flag's value is empty

    bool Has(const std::string& option) const;
    std::string Value(const std::string& option, const std::string& otherwise) const;
};

// A wrong call: Problem says what is wrong, in the tool's words.
struct UsageFault {
    std::string Problem;
};

// Throws UsageFault.
BookArguments ParseBookArguments(int argc, char** argv);

// One line per command, as --help and every wrong call print it.
std::string BookUsage();
