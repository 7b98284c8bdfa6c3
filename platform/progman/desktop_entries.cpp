// Program Manager's group commands as freedesktop.org menu entries.
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/config.h"
#include "platform/drives.h"
#include "platform/progman.h"

namespace platform::progman {
namespace {

namespace fs = std::filesystem;

// One bracketed command with its name spelled as sent, since case is only ignored later by
// sameWord, and its arguments already unquoted and trimmed.
struct Command {
    std::string name;
    std::vector<std::string> arguments;
};

// "[Name(arg, "quoted, arg")][...]": Program Manager's command syntax. nullopt when malformed.
std::optional<std::vector<Command>> parseCommands(const std::string& text) {
    // The whole text is parsed before execute runs the first command, so a syntax error near the
    // end leaves nothing half done. Blank text is not an error: it gives an empty list.
    std::vector<Command> commands;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        if (text[i] != '[') return std::nullopt;
        ++i;
        Command command;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])))) command.name += text[i++];
        skipBlanks();
        if (i < text.size() && text[i] == '(') {
            ++i;
            std::string argument;
            bool quoted = false;
            // Commas and closing parentheses count only outside quotes, so ("a, b", c) gives the
            // two arguments "a, b" and "c". Quotes merely toggle the state and are dropped; there
            // is no way to escape one. An empty pair of parentheses still yields one empty
            // argument, which is why callers test arguments[0] as well as the count.
            for (;; ++i) {
                if (i >= text.size()) return std::nullopt;
                char c = text[i];
                if (c == '"') {
                    quoted = !quoted;
                } else if (!quoted && (c == ',' || c == ')')) {
                    command.arguments.push_back(argument);
                    argument.clear();
                    if (c == ')') break;
                } else {
                    argument += c;
                }
            }
            // The loop breaks with i still on the closing parenthesis, so step over it before
            // looking for the bracket.
            ++i;
            skipBlanks();
        }
        if (i >= text.size() || text[i] != ']' || command.name.empty()) return std::nullopt;
        ++i;
        // Trimming happens after the quotes are gone, so blanks at the edges of a quoted argument
        // are lost too.
        for (auto& argument : command.arguments) {
            size_t first = argument.find_first_not_of(' ');
            size_t last = argument.find_last_not_of(' ');
            argument = first == std::string::npos ? "" : argument.substr(first, last - first + 1);
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

// Only the first word is lowered; the second must already be in lower case or it can never match.
bool sameWord(const std::string& a, const char* b) {
    std::string lower;
    for (char c : a) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower == b;
}

// A group or item name as a host file name: letters, digits, '_' and '-' only, so that no
// name sent by another program can reach outside the menu folders.
std::string fileNameOf(const std::string& name) {
    std::string out;
    for (unsigned char c : name) out += std::isalnum(c) || c == '_' || c == '-' ? char(c) : '_';
    // An empty name would otherwise leave just the extension as the file name.
    return out.empty() ? "_" : out;
}

// One argument of an Exec line: quoted, with the characters that quoting reserves escaped.
std::string execArgument(const std::string& argument) {
    // The % is doubled because a single one starts a field code such as %f in an Exec line. The
    // result is still only quoted: it needs escapedValue before it goes into an entry, which
    // addItem applies to the whole line.
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return out + "\"";
}

// A value of the desktop entry format: backslashes doubled, no line breaks.
std::string escapedValue(const std::string& value) {
    // For an Exec line this runs on top of execArgument, so a $ becomes \$ there and \\$ here.
    // splitCommandLine undoes the two layers in the reverse order.
    std::string out;
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// Text of our own is Windows-1252; the desktop entry format wants UTF-8.
std::string utf8(const std::string& ansi) {
    std::string out;
    for (unsigned char c : ansi) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string extensionOf(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("\\:/");
    // A dot before the last separator belongs to a folder: "C:\A.B\FILE" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return {};
    std::string ext;
    for (char c : path.substr(dot + 1)) ext += char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string baseNameOf(const std::string& dosPath) {
    size_t slash = dosPath.find_last_of("\\:/");
    std::string name = slash == std::string::npos ? dosPath : dosPath.substr(slash + 1);
    // Cuts at the first dot, so "C:\KQ\DEPOT.EXE" gives "DEPOT"; without a dot the whole name
    // stays.
    return name.substr(0, name.find('.'));
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::error_code error;
    // The error is not looked at here, because a folder that could not be made shows up as a
    // failed open below.
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only at that point still turns the result
    // false.
    out.close();
    return bool(out);
}

// File name form of the group made last, empty until the first CreateGroup. It lives outside
// Desktop because execute builds a new Desktop for each call, and a later call may add items to
// the same group.
std::string currentGroup;

// Reads an unsigned little-endian number of `width` bytes, starting from the highest byte: 34 12
// gives 0x1234. The caller must have checked that at + width lies inside the data.
uint64_t little(const std::string& bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// The program's icon: the section ".kqicon" (a PNG) of its ELF file, "" when it has none.
std::string programIcon(const std::string& hostProgram) {
    std::ifstream in(hostProgram, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // 64 bytes is the size of a 64-bit ELF header, so the fixed offsets read below exist. Bytes 4
    // and 5 restrict this to 64-bit, little-endian files. A file that cannot be opened reads as
    // empty and ends here too.
    if (bytes.size() < 64 ||
        bytes.compare(0, 4,
                      "\x7F"
                      "ELF") != 0 ||
        bytes[4] != 2 || bytes[5] != 1)
        return {};
    uint64_t table = little(bytes, 0x28, 8);
    uint64_t entrySize = little(bytes, 0x3A, 2), count = little(bytes, 0x3C, 2), names = little(bytes, 0x3E, 2);
    auto header = [&](uint64_t index) { return table + index * entrySize; };
    // The loop reads up to byte 40 of each section header, so entries must have the full 64 bytes
    // and the table must end within the file. names >= count also turns away a file with no
    // sections.
    if (entrySize < 64 || names >= count || header(count) > bytes.size()) return {};
    uint64_t nameTable = little(bytes, header(names) + 24, 8);
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t at = header(i);
        uint64_t name = nameTable + little(bytes, at, 4);
        uint64_t offset = little(bytes, at + 24, 8), size = little(bytes, at + 32, 8);
        // The explicit length 8 keeps the terminating zero in the comparison, so a longer section
        // name that merely begins with ".kqicon" does not match.
        if (name + 8 > bytes.size() || bytes.compare(name, 8, std::string(".kqicon\0", 8)) != 0) continue;
        // Comparing size with what remains after offset avoids a sum that could wrap around.
        if (offset > bytes.size() || size > bytes.size() - offset) return {};
        return bytes.substr(offset, size);
    }
    return {};
}

// Carries out the commands of one execute call. It keeps a reference to the settings, so they must
// outlive it.
class Desktop {
public:
    explicit Desktop(const Settings& settings) : settings_(settings) {}

    bool createGroup(const std::vector<std::string>& arguments) {
        if (arguments.empty() || arguments[0].empty()) return false;
        // This name ties the three kinds of file together: the menu refers to group_.directory and
        // collects the category X-group_, which addItem writes into each entry. "Kurs & Co"
        // becomes "Kurs___Co" here, while the shown Name keeps the original spelling. The
        // replacement also keeps & and < out of the menu's XML.
        group_ = fileNameOf(arguments[0]);
        std::string directory = "[Desktop Entry]\nType=Directory\nName=" + escapedValue(utf8(arguments[0])) + "\n";
        // The group's own submenu under Applications, holding the entries of its category; menu
        // readers merge it without a document type.
        std::string menu =
            "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n"
            "    <Name>" +
            group_ +
            "</Name>\n"
            "    <Directory>" +
            group_ +
            ".directory</Directory>\n"
            "    <Include><Category>X-" +
            group_ +
            "</Category></Include>\n"
            "  </Menu>\n</Menu>\n";
        return writeFile(fs::path(settings_.dataHome) / "desktop-directories" / (group_ + ".directory"), directory) &&
               writeFile(fs::path(settings_.configHome) / "menus" / "applications-merged" / (group_ + ".menu"), menu);
    }

    // AddItem(command line [, name [, icon path ...]]): the item goes into the group made last.
    bool addItem(const std::vector<std::string>& arguments) {
        if (group_.empty() || arguments.empty() || arguments[0].empty()) return false;
        const std::string& dosPath = arguments[0];
        std::string exec = commandLineFor(dosPath, settings_);
        // Empty for anything but a program or help file on a mapped drive; such an item is refused
        // before any file is written.
        if (exec.empty()) return false;
        std::string name = arguments.size() > 1 && !arguments[1].empty() ? arguments[1] : baseNameOf(dosPath);
        std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + escapedValue(utf8(name)) +
                            "\nExec=" + escapedValue(exec) + "\nTerminal=false\nCategories=Office;Finance;X-" + group_ +
                            ";\n";
        std::string host = platform::drives::hostPath(dosPath);
        // The program starts in its own folder.
        entry += "Path=" + escapedValue(fs::path(host).parent_path().string()) + "\n";
        // A program's item shows the program's own icon, a help file's the desktop's help icon.
        if (extensionOf(dosPath) == "hlp") entry += "Icon=help-browser\n";
        if (std::string icon = programIcon(host); !icon.empty()) {
            fs::path file = fs::path(settings_.dataHome) / "icons" / (group_ + "-" + fileNameOf(name) + ".png");
            // A failed icon write only leaves out the Icon line; the item itself is still made.
            if (writeFile(file, icon)) entry += "Icon=" + escapedValue(file.string()) + "\n";
        }
        return writeFile(fs::path(settings_.dataHome) / "applications" / group_ / (fileNameOf(name) + ".desktop"),
                         entry);
    }

private:
    const Settings& settings_;
    std::string& group_ = currentGroup;  // Program Manager keeps the group between conversations
};

std::string homeFolder(const char* variable, const char* fallback) {
    // Only an absolute path is accepted from the variable; an unset, empty or relative one falls
    // back to the folder under HOME.
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + fallback;
}

}  // namespace

Settings defaultSettings() {
    Settings settings;
    settings.dataHome = homeFolder("XDG_DATA_HOME", "/.local/share");
    settings.configHome = homeFolder("XDG_CONFIG_HOME", "/.config");
    std::error_code error;
    fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    // Beside the installer in the build, in <prefix>/libexec/kurslupe once installed.
    fs::path installed = folder.parent_path() / "libexec/kurslupe/winhelp";
    // For an installer in /opt/x/bin the second choice is /opt/x/libexec/kurslupe/winhelp. That
    // path is taken without checking that it exists.
    settings.helpViewer = (fs::exists(folder / "winhelp", error) ? folder / "winhelp" : installed).string();
    return settings;
}

std::string commandLineFor(const std::string& dosPath, const Settings& settings) {
    std::string canonical = platform::drives::canonical(dosPath);
    std::string host = platform::drives::hostPath(dosPath);
    if (canonical.size() < 2 || canonical[1] != ':' || host.empty()) return {};
    auto map = platform::drives::map();
    auto root = map.find(canonical[0]);
    if (root == map.end()) return {};
    // The drive letter and its host folder travel to the started program in its environment. The
    // whole assignment is quoted as one argument, so a folder with blanks stays in one piece.
    std::string drive = execArgument(std::string("KQ_DRIVES=") + canonical[0] + "=" + root->second);
    std::string ext = extensionOf(dosPath);
    // A program is started by its host path, whereas the help viewer gets the canonical DOS path
    // of the help file and relies on KQ_DRIVES to find it.
    if (ext == "exe") return "env " + drive + " " + execArgument(host);
    if (ext == "hlp") return "env " + drive + " " + execArgument(settings.helpViewer) + " " + execArgument(canonical);
    return {};
}

std::vector<std::string> splitCommandLine(const std::string& exec) {
    // First pass: undo the value format, so that \\$ becomes \$. The second pass then undoes the
    // Exec quoting and leaves $.
    std::string value;
    for (size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            // Escapes of the value format; any other backslash belongs to the Exec quoting.
            char next = exec[i + 1];
            const char* known = "sntr\\";
            if (!std::strchr(known, next)) {
                value += exec[i];
                continue;
            }
            ++i;
            value += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else {
            value += exec[i];
        }
    }
    std::vector<std::string> arguments;
    std::string current;
    // `any` records that an argument has begun, so "" still yields an empty argument while a run
    // of blanks yields none.
    bool inQuotes = false, any = false;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < value.size()) current += value[++i];
            else if (c == '"') inQuotes = false;
            else if (c == '%' && i + 1 < value.size() && value[i + 1] == '%') current += value[++i];
            else current += c;
        } else if (c == '"') {
            inQuotes = any = true;
        } else if (c == ' ') {
            if (any) arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            if (c == '%' && i + 1 < value.size() && value[i + 1] == '%') ++i;
            current += c;
            any = true;
        }
    }
    if (any) arguments.push_back(current);
    return arguments;
}

bool execute(const std::string& commands, const Settings& settings) {
    auto parsed = parseCommands(commands);
    if (!parsed) return false;
    Desktop desktop(settings);
    for (const auto& command : *parsed) {
        bool done = sameWord(command.name, "creategroup") ? desktop.createGroup(command.arguments)
                    : sameWord(command.name, "additem")   ? desktop.addItem(command.arguments)
                                                          : false;
        // Stops at the first command that is unknown or fails. Files written by earlier commands
        // stay in place.
        if (!done) return false;
    }
    return true;
}

}  // namespace platform::progman
