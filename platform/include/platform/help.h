// The help viewer behind WinHelp: a window that shows the topics of a help file.
//
// A help file is Windows-1252 text. A line "@<number> <title>" starts the topic with that
// context number, "@index <title>" the index; the lines up to the next "@" are the topic's
// text, an empty line ends a paragraph, lines starting with ";" are remarks. Within a text,
// "{290}" links to topic 290 under its title and "{290|Text}" under the given text.
// The viewer's buttons "Inhalt" and "Zurück" show the index and the page before; "Suchen" lists
// the topics that hold every word searched for.
// The window is titled "Hilfe - <page title>", and on the index by the help file's own title
// alone ("Kurslupe - Hilfe"); its accessible name is its title.
// WinHelp finds the file by its name next to the program, then in the platform's data folder,
// then on the current DOS drive and directory.
#pragma once

#include <map>
#include <string>

namespace platform::help {

struct Topic {
    std::string title;
    std::string text;  // paragraphs separated by "\n\n"
};

struct HelpFile {
    Topic index;
    std::map<unsigned, Topic> topics;
};

// Parses a help file's bytes.
HelpFile parse(const std::string& bytes);

// The host path of a help file name as WinHelp looks for it, or "" when it is nowhere.
std::string locate(const std::string& name);

// Makes WinHelp open the viewer (HELP_CONTEXT, HELP_INDEX/HELP_CONTENTS, HELP_QUIT).
void installViewer();

// What the viewer shows now ("" when it is closed): the topic's title.
std::string shownTitle();

}  // namespace platform::help
