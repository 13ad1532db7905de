#include "app/book_arguments.h"

#include "formats/file_formats.h"

#include <algorithm>
#include <cstring>
#include <getopt.h>
#include <iterator>
#include <sstream>
#include <string_view>

namespace {

// Every option any command takes. A new option is a row here and a place in its commands' rows.
struct OptionKind {
    const char* Name;
    bool TakesValue;
};

constexpr OptionKind OptionKinds[] = {
    { "password-stdin", false },
    { "trash", true },
    { "format", true },
    { "user", true },
    { "server-password-file", true },
    { "cafile", true },
};

// An option as one command takes it: for an option with a value, the values allowed there.
struct OptionUse {
    const char* Name;
    const char* Values = nullptr; // "show|hide"
    const char* Shown = nullptr; // what usage shows for a free value: "FILE"
};

struct CommandRule {
    const char* Name;
    // A last one ending in "..." takes any number: the command itself refuses too few, as the merge
    // refuses a single record.
    std::vector<const char*> Operands;
    std::vector<OptionUse> Options;
};

// A new command is a row here and its action in quibro_book.cpp.
const std::vector<CommandRule>& Commands()
{
    static const std::string written = FormatOptions(true);
    static const std::string read = FormatOptions(false);
    static const std::vector<CommandRule> rules = {
        { "list", {}, {} },
        { "create", { "NOME" }, { { "password-stdin" } } },
        { "dump", { "FILE" }, { { "password-stdin" }, { "trash", "show|hide|empty" } } },
        { "export", { "FILE", "OUT" },
            { { "format", written.c_str() }, { "password-stdin" }, { "trash", "show|hide" } } },
        { "import", { "FILE", "IN" },
            { { "format", read.c_str() }, { "password-stdin" }, { "trash", "show|hide" } } },
        { "sync", { "FILE", "CARTELLA|URL" },
            { { "password-stdin" }, { "user", nullptr, "NOME" }, { "server-password-file", nullptr, "FILE" },
                { "cafile", nullptr, "FILE" } } },
        { "duplicates", { "FILE" }, { { "password-stdin" }, { "trash", "show|hide" } } },
        { "merge", { "FILE", "KEEP", "OTHER..." }, { { "password-stdin" } } },
    };
    return rules;
}

// getopt_long's answers besides the short options: an operand in its place, and each long
// option by its index in OptionKinds from here on.
constexpr int Operand = 1;
constexpr int FirstLong = 256;
constexpr const char* ShortOptions = "hV";

std::vector<option> LongOptions()
{
    std::vector<option> table
        = { { "help", no_argument, nullptr, 'h' }, { "version", no_argument, nullptr, 'V' } };
    for (std::size_t i = 0; i < std::size(OptionKinds); ++i) {
        const OptionKind& kind = OptionKinds[i];
        table.push_back({ kind.Name, kind.TakesValue ? required_argument : no_argument, nullptr,
            FirstLong + static_cast<int>(i) });
    }
    table.push_back({ nullptr, 0, nullptr, 0 });
    return table;
}

bool Allowed(const char* values, const std::string& value)
{
    std::istringstream choices(values);
    for (std::string choice; std::getline(choices, choice, '|');) {
        if (choice == value)
            return true;
    }
    return false;
}

// The command's rule says whether it takes each option given, and with which values.
void CheckOptions(const CommandRule& rule, const BookArguments& args)
{
    for (const auto& [name, value] : args.Options) {
        const auto use = std::find_if(
            rule.Options.begin(), rule.Options.end(), [&](const OptionUse& u) { return name == u.Name; });
        if (use == rule.Options.end())
            throw UsageFault { rule.Name + std::string(" non accetta --") + name };
        if (use->Values && !Allowed(use->Values, value))
            throw UsageFault { "valore non valido per --" + name + ": " + value };
    }
}

void CheckCommand(BookArguments& args)
{
    if (args.Operands.empty())
        throw UsageFault { "manca il comando" };
    args.Command = args.Operands.front();
    args.Operands.erase(args.Operands.begin());
    const auto rule = std::find_if(
        Commands().begin(), Commands().end(), [&](const CommandRule& r) { return args.Command == r.Name; });
    if (rule == Commands().end())
        throw UsageFault { "comando sconosciuto: " + args.Command };
    const bool repeated = !rule->Operands.empty() && std::string_view(rule->Operands.back()).ends_with("...");
    if (repeated ? args.Operands.size() + 1 < rule->Operands.size()
                 : args.Operands.size() != rule->Operands.size())
        throw UsageFault { "numero di argomenti errato per " + args.Command };
    CheckOptions(*rule, args);
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// An unknown short option leaves getopt inside its element ("-casa.pab" stops at "c"), so it is
// named by its letter; a long one, unknown or given a value it does not take, by its element.
std::string UnknownOption(char** argv)
{
    const bool isShort = optopt > 0 && optopt < FirstLong && !std::strchr(ShortOptions, optopt);
    return isShort ? std::string { '-', static_cast<char>(optopt) } : std::string(argv[optind - 1]);
}

// getopt_long takes any unique beginning of a long option; a call must name it in full, so that a
// new option never makes an old script ambiguous.
bool Abbreviated(std::string_view given, const option& chosen)
{
    if (!given.starts_with("--"))
        return false;
    const std::string_view name = given.substr(2);
    return name.substr(0, name.find('=')) != chosen.name;
}

// The element of argv that held the option getopt_long has just returned.
const char* GivenOption(char** argv)
{
    return optarg && optarg == argv[optind - 1] ? argv[optind - 2] : argv[optind - 1];
}

} // namespace

bool BookArguments::Has(const std::string& option) const
{
    return Options.contains(option);
}

std::string BookArguments::Value(const std::string& option, const std::string& otherwise) const
{
    const auto found = Options.find(option);
    return found == Options.end() ? otherwise : found->second;
}

BookArguments ParseBookArguments(int argc, char** argv)
{
    const std::vector<option> longOptions = LongOptions();
    // "-": operands come back in place, whatever POSIXLY_CORRECT says; ":": a missing value is
    // told from an unknown option. getopt's own English messages are off.
    const std::string optionLetters = std::string("-:") + ShortOptions;
    opterr = 0;
    optind = 0;
    BookArguments args;
    int index = 0;
    for (int c; (c = getopt_long(argc, argv, optionLetters.c_str(), longOptions.data(), &index)) != -1;) {
        if (c == Operand)
            args.Operands.push_back(optarg);
        else if (c != ':' && c != '?' && Abbreviated(GivenOption(argv), longOptions[index]))
            throw UsageFault { "opzione sconosciuta: " + Quoted(GivenOption(argv)) };
        else if (c == 'h')
            args.Help = true;
        else if (c == 'V')
            args.Version = true;
        else if (c >= FirstLong)
            args.Options[OptionKinds[c - FirstLong].Name] = optarg ? optarg : "";
        else if (c == ':')
            throw UsageFault { "manca il valore di " + Quoted(argv[optind - 1]) };
        else
            throw UsageFault { "opzione sconosciuta: " + Quoted(UnknownOption(argv)) };
    }
    for (int i = optind; i < argc; ++i)
        args.Operands.push_back(argv[i]);
    if (!args.Help && !args.Version)
        CheckCommand(args);
    return args;
}

std::string BookUsage()
{
    std::string usage;
    for (const CommandRule& rule : Commands()) {
        usage += usage.empty() ? "Uso: " : "     ";
        usage += std::string("quibro-book ") + rule.Name;
        for (const char* operand : rule.Operands)
            usage += std::string(" ") + operand;
        for (const OptionUse& use : rule.Options)
            usage += std::string(" [--") + use.Name + (use.Values ? std::string(" ") + use.Values : "")
                + (use.Shown ? std::string(" ") + use.Shown : "") + "]";
        usage += '\n';
    }
    return usage
        + "     quibro-book --help | --version\n"
          "Uscita: 0 fatto; 1 errore; 2 chiamata errata; 3 import o sync finiti con righe di avviso (su "
          "stderr)\n";
}
