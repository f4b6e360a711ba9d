/*
 * Keeps the program's options in one constant array and turns them into two texts. usage() puts a
 * fixed introduction before a two-column list of names and short descriptions, manualEntries()
 * writes one roff paragraph for each entry, and options() hands out the array itself. Both
 * builders walk the array from front to back, so the order of the entries is the order in both
 * outputs. The array never changes and each call builds its own string, so the calls may come in
 * any order. Descriptions are copied without wrapping or escaping, so line breaks and roff markup
 * must already be right in the entries.
 */
#include "app/OptionTable.h"

#include <array>
#include <string_view>

namespace vantor {

namespace {

// Copied unchanged to the front of the --help text, so its lines are broken by hand and have to
// fit a terminal as they stand. It ends with the "Options:" heading and a line break, which lets
// the first entry of the table follow directly. That is why --help has a null group: a heading or
// an empty group there would put a blank line between "Options:" and the first option.
constexpr const char* kIntroduction =
    "Usage: vantor [OPTIONS]\n"
    "\n"
    "Vantor, a trick-taking card game for two with a trump suit and a 30-card deck.\n"
    "\n"
    "With no options it opens the game's window. Tap (click) a face-up card to\n"
    "play it, or pick it with the digit or arrow keys and press Return. Tab moves\n"
    "the focus over the buttons, Return or Space presses; Escape is the back key\n"
    "(it closes what is on top), F11 switches full screen.\n"
    "\n"
    "Options:\n";

// The column where --help's descriptions start.
constexpr std::size_t kHelpColumn = 25;

// The fields are filled by position, so a string put in the wrong place still compiles. Only the
// short name and the group may be null, because the builders test just those two before using
// them; a switch needs "" as its value, not nullptr. Neighbouring literals join into one string,
// so only a '\n' breaks a line, not the end of a source line. A help text has no '\n' at its end,
// while a manual text must have one, since usage() adds the last line break and manualEntries()
// does not.
constexpr std::array kOptions = {
    OptionTable::Option{"--help", "-h", "", nullptr, false, "show this help and exit",
                        "Show a summary of the options and exit.\n"},
    OptionTable::Option{"--version", nullptr, "", nullptr, false, "show the version and exit",
                        "Show the version and exit.\n"},
    OptionTable::Option{"--data-dir", nullptr, "DIR", nullptr, false,
                        "keep settings and files in DIR instead of the\ndefault data folder ($XDG_DATA_HOME/vantor "
                        "or\n~/.local/share/vantor)",
                        "Keep the settings and the game's files in\n"
                        ".I DIR\n"
                        "instead of the default data folder (see\n"
                        ".BR FILES ).\n"
                        "The folder is created when missing.\n"},
    OptionTable::Option{"--fullscreen", nullptr, "", nullptr, true, "open the window full screen",
                        "Open the window full screen.\n"},
    OptionTable::Option{"--windowed", nullptr, "", nullptr, true, "open it in a window (the default)",
                        "Open the game in a window (the default).\n"},
    OptionTable::Option{"--size", nullptr, "WxH", nullptr, true, "open the window W x H points large",
                        "Open the window\n"
                        ".I W\n"
                        "by\n"
                        ".I H\n"
                        "points large.\n"},
    OptionTable::Option{"--gpu", nullptr, "", nullptr, true,
                        "draw with the GPU renderer and vsync instead of\nSDL's software renderer",
                        "Draw with the GPU renderer and vsync instead of SDL's software renderer.\n"},
    OptionTable::Option{"--scene", nullptr, "NAME", nullptr, true, "start on scene NAME instead of the home scene",
                        "Start on the scene\n"
                        ".I NAME\n"
                        "(for example Menu, Game, Scorecard, CustomeTable, MultiplayerGame or\n"
                        "SlideShow) instead of the home scene.\n"},
    OptionTable::Option{"--autoplay", nullptr, "", nullptr, true, "the person's side plays by itself (a demo)",
                        "The person's side plays by itself, as a demonstration.\n"},
    OptionTable::Option{"--autoplay-keys", nullptr, "", nullptr, true, "the same, pressing keys instead of clicking",
                        "The same, pressing keys instead of clicking.\n"},
    OptionTable::Option{"--seed", nullptr, "S", nullptr, false,
                        "random seed (default: a random one for the\nwindow, 1 for --simulate)",
                        "The random seed: by default a random one for the window and 1 for\n"
                        ".BR \\-\\-simulate .\n"},
    OptionTable::Option{
        "--screenshot", nullptr, "FILE", "", true,
        "run the scene for --seconds of game time in a\nhidden window (SDL's offscreen driver when there\nis no "
        "display), write its last frame to FILE as a\n1280x720 PNG, print what the scene shows, exit",
        "Run the scene for\n"
        ".B \\-\\-seconds\n"
        "of game time in a hidden window (SDL's offscreen driver when there is no\n"
        "display), write its last frame to\n"
        ".I FILE\n"
        "as a 1280\\(mu720 PNG picture, print what the scene shows, and exit.\n"},
    OptionTable::Option{"--seconds", nullptr, "S", nullptr, true, "game time of a screenshot run (default 3)",
                        "The game time of a screenshot run, in seconds (default 3).\n"},
    OptionTable::Option{"--window-screenshot", nullptr, "FILE", nullptr, true,
                        "in a screenshot run, also write the window's\npicture as shown (its size, letterbox and "
                        "all);\nthe window is then shown on the display",
                        "In a screenshot run, also write the window's picture as it is shown (at the\n"
                        "window's size, letterbox and all) to\n"
                        ".IR FILE ;\n"
                        "the window is then shown on the display.\n"},
    OptionTable::Option{"--click", nullptr, "X,Y@S", nullptr, true,
                        "in a screenshot run, click canvas point X,Y once S\nseconds of game time have passed (a real "
                        "SDL\nmouse press and release); may be repeated",
                        "In a screenshot run, click the canvas point\n"
                        ".IR X , Y\n"
                        "once\n"
                        ".I S\n"
                        "seconds of game time have passed.\n"
                        "May be given more than once.\n"},
    OptionTable::Option{"--move", nullptr, "X,Y@S", nullptr, true,
                        "in a screenshot run, move the mouse to X,Y (no\npress) once S seconds have passed",
                        "In a screenshot run, move the mouse to the canvas point\n"
                        ".IR X , Y\n"
                        "(without pressing) once\n"
                        ".I S\n"
                        "seconds of game time have passed.\n"
                        "May be given more than once.\n"},
    OptionTable::Option{"--wheel", nullptr, "X,Y,N@S", nullptr, true,
                        "in a screenshot run, move the mouse to X,Y and turn\nthe wheel N notches towards you (further "
                        "down a\nlist; negative N: up) once S seconds have passed;\nmay be repeated",
                        "In a screenshot run, move the mouse to the canvas point\n"
                        ".IR X , Y\n"
                        "and turn the wheel\n"
                        ".I N\n"
                        "notches towards you (further down a list; a negative\n"
                        ".I N\n"
                        "turns it up) once\n"
                        ".I S\n"
                        "seconds of game time have passed.\n"
                        "May be given more than once.\n"},
    OptionTable::Option{"--type", nullptr, "TEXT@S", nullptr, true,
                        "in a screenshot run, type TEXT (as the keyboard's\ntext events) once S seconds have passed",
                        "In a screenshot run, type\n"
                        ".I TEXT\n"
                        "(as the keyboard's text events) once\n"
                        ".I S\n"
                        "seconds of game time have passed.\n"},
    OptionTable::Option{"--key", nullptr, "NAME@S", nullptr, true,
                        "in a screenshot run, press key NAME once S seconds\nof game time have passed (Return, Escape, "
                        "Space,\nTab, Shift+Tab, Left, Right, Up, Down, Home, End,\nBackspace, Delete, 0-9, A, Ctrl+A, "
                        "Ctrl+V, F11);\nmay be repeated",
                        "In a screenshot run, press the key\n"
                        ".I NAME\n"
                        "once\n"
                        ".I S\n"
                        "seconds of game time have passed: Return, Escape, Space, Tab, Shift+Tab,\n"
                        "Left, Right, Up, Down, Home, End, Backspace, Delete, 0 to 9, A, Ctrl+A,\n"
                        "Ctrl+V or F11.\n"
                        "May be given more than once.\n"},
    OptionTable::Option{
        "--simulate", nullptr, "N", "", false,
        "play N whole games against the computer headless,\nthe person's side choosing random legal cards",
        "Play\n"
        ".I N\n"
        "whole games against the computer without a window, the person's side choosing\n"
        "random legal cards, and print one summary line.\n"},
    OptionTable::Option{"--record", nullptr, "DIR", nullptr, false, "write each simulated game as JSON lines into DIR",
                        "Write each simulated game as JSON lines into\n"
                        ".IR DIR .\n"},
    OptionTable::Option{"--person", nullptr, "LEVEL", nullptr, false,
                        "how the simulated person plays: easy, normal, hard\nor random (the default)",
                        "How the simulated person plays:\n"
                        ".BR easy ,\n"
                        ".BR normal ,\n"
                        ".B hard\n"
                        "(from the person's own view of the table) or\n"
                        ".B random\n"
                        "(the default).\n"},
    OptionTable::Option{
        "--level", nullptr, "LEVEL", nullptr, false,
        "the computer's level for --simulate: easy, normal\nor hard (default: the stored level, Normal)",
        "The computer's level for\n"
        ".BR \\-\\-simulate :\n"
        ".BR easy ,\n"
        ".B normal\n"
        "or\n"
        ".BR hard ;\n"
        "by default the stored level.\n"},
    OptionTable::Option{"--speed", nullptr, "SPEED", nullptr, false,
                        "play the simulated games at animation speed\nnormal (the default), fast or instant",
                        "Play the simulated games at animation speed\n"
                        ".BR normal \" (the default), \" fast \" or \" instant .\n"},
    OptionTable::Option{
        "--arena", nullptr, "A,B", "", false,
        "play levels A and B (easy, normal, hard, random)\nagainst each other headless: each of --deals N\ndeals twice "
        "with the seats swapped; one line per\nlevel with its results and decision times;\nallseeing, which sees every "
        "card, is the ceiling",
        "Play levels\n"
        ".I A\n"
        "and\n"
        ".I B\n"
        "(easy, normal, hard, random) against each other without a window: every deal\n"
        "twice with the seats swapped, one-round games, and print one line per level\n"
        "with its wins, draws, losses, win rate with a 95% interval and the median and\n"
        "99th percentile of its decision times.\n"
        ".B allseeing\n"
        "sees every card and solves the actual deal: a ceiling to measure against, never\n"
        "a level to play.\n"},
    OptionTable::Option{"--deals", nullptr, "N", nullptr, false, "deals of an arena run (default 100)",
                        "Deals of an arena run (default 100).\n"},
    OptionTable::Option{"--samples", nullptr, "N", nullptr, false,
                        "Hard's sampled deals per decision, the same cards\nfor the same seed (default 0: by time)",
                        "Sampled deals per decision of the Hard level (default 0: as many as its\n"
                        "thinking time allows); a fixed count gives the same cards for the same seed.\n"},
    OptionTable::Option{"--think-ms", nullptr, "MS", nullptr, false, "Hard's thinking time per decision (default 30)",
                        "Thinking time of a Hard decision in an arena run (default 30).\n"},
    OptionTable::Option{"--jobs", nullptr, "J", nullptr, false, "arena deals played at once (default 1)",
                        "Arena deals played at once, each on a thread of its own (default 1).\n"},
    OptionTable::Option{
        "--lan", nullptr, "host|join", "Two machines on a local network (see the README):", false,
        "run the two-device lobby without a window and\npress Host or Join; prints 'lan: set-up reached'\nand exits 0 "
        "once the match set-up has run here\nand both profiles are known, else exits 1",
        "Run the two-device lobby without a window and press Host or Join.\n"
        "Prints \"lan: set-up reached\" and exits 0 once the match set-up has run on\n"
        "this machine and both players' profiles are known; exits 1 when the time\n"
        "runs out, saying where it stopped.\n"},
    OptionTable::Option{"--games", nullptr, "N", nullptr, false,
                        "with --lan: after the set-up play N whole games,\neach side choosing random legal cards and "
                        "trump\nchoices; prints 'lan: N games, host won W,\njoiner won L, drawn D; coin check ok' "
                        "(--record\nDIR writes each machine's record of each game);\na joining side without it plays as many as the\n"
                        "host;\nwith --autoplay in a window: the games this\nside plays at the two-device table (default 1)",
                        "With\n"
                        ".BR \\-\\-lan :\n"
                        "after the set-up, play\n"
                        ".I N\n"
                        "whole games, each side choosing random legal cards and trump choices and\n"
                        "pressing Play Again; prints \"lan: N games, host won W, joiner won L, drawn\n"
                        "D; coin check ok\" and exits 0 when its coins are its starting coins minus\n"
                        "its bets plus its payouts.\n"
                        "When the other machine leaves (or is dropped) first, it prints \"lan: the\n"
                        "match ended before its games did: \"\\fImessage\\fR\"; back at the menu\" with\n"
                        "the message the player was shown, and exits 1; a machine left with fewer\n"
                        "coins than the bet says so on that line instead.\n"
                        "A joining machine without\n"
                        ".B \\-\\-games\n"
                        "plays as many games as the host starts and prints the same line when the\n"
                        "host ends the match between two games.\n"
                        ".B \\-\\-record\n"
                        ".I DIR\n"
                        "writes this machine's record of each game.\n"},
    OptionTable::Option{"--port", nullptr, "P", nullptr, false, "session port (default: the setting, 7777)",
                        "Session port of a\n"
                        ".B \\-\\-lan\n"
                        "run (default: the setting, 7777).\n"},
    OptionTable::Option{"--discovery-port", nullptr, "P", nullptr, false, "broadcast discovery port (default 47777)",
                        "Broadcast discovery port of a\n"
                        ".B \\-\\-lan\n"
                        "run (default 47777).\n"},
    OptionTable::Option{"--broadcast", nullptr, "ADDR", nullptr, false,
                        "where the host announces itself (default\n255.255.255.255 and every interface's own)",
                        "Where the host of a\n"
                        ".B \\-\\-lan\n"
                        "run announces itself (default 255.255.255.255 and every interface's own\n"
                        "broadcast address).\n"},
    OptionTable::Option{"--address", nullptr, "ADDR", nullptr, false, "join the host at ADDR instead of by broadcast",
                        "Join the host at\n"
                        ".I ADDR\n"
                        "instead of by broadcast.\n"},
    OptionTable::Option{"--host-name", nullptr, "NAME", nullptr, false,
                        "with --lan join by broadcast: join only a host\nannouncing this name",
                        "With\n"
                        ".B \\-\\-lan join\n"
                        "by broadcast, join only a host that announces itself as\n"
                        ".IR NAME .\n"},
    OptionTable::Option{"--timeout", nullptr, "S", nullptr, false,
                        "give up after S real seconds of set-up, or of\nno progress in the games (default 30)",
                        "Give up a\n"
                        ".B \\-\\-lan\n"
                        "run whose set-up takes longer than\n"
                        ".I S\n"
                        "real seconds, or whose games make no progress for that long (default 30).\n"},
    OptionTable::Option{"--grace", nullptr, "S", nullptr, false,
                        "with --lan: wait S real seconds for a machine that\nwent silent before the match ends (default 60)",
                        "With\n"
                        ".BR \\-\\-lan :\n"
                        "a machine whose peer goes silent keeps the game and waits\n"
                        ".I S\n"
                        "real seconds for it to come back (the joining machine connects again by\n"
                        "itself) before the match ends as a lost connection (default 60, or the\n"
                        "stored setting netGraceSeconds).\n"},
    OptionTable::Option{"--leave-after", nullptr, "T", nullptr, false,
                        "with --lan, in the games: this side leaves the\nfirst game on purpose after T tricks (a forfeit)",
                        "With\n"
                        ".BR \\-\\-lan :\n"
                        "this side leaves the first game on purpose once\n"
                        ".I T\n"
                        "tricks are played, forfeiting its bet to the other side.\n"},
    OptionTable::Option{"--linger", nullptr, "S", nullptr, false,
                        "keep the session S real seconds after the set-up\n(default 0.5)",
                        "Keep a\n"
                        ".B \\-\\-lan\n"
                        "run's session\n"
                        ".I S\n"
                        "real seconds after the set-up (default 0.5).\n"},
    OptionTable::Option{"--net-log", nullptr, "FILE", nullptr, false,
                        "append one JSON line per network message to FILE",
                        "Append one JSON line per network message sent or received to\n"
                        ".IR FILE .\n"},
    OptionTable::Option{"--benchmark-startup", nullptr, "", "Measuring (see bench/frontend_bench.sh):", true,
                        "print when the first frame is shown, then quit",
                        "Print when the first frame is shown, then quit.\n"},
    OptionTable::Option{"--quit-after", nullptr, "S", nullptr, true, "quit the window after S real seconds",
                        "Quit the window after\n"
                        ".I S\n"
                        "real seconds.\n"},
    OptionTable::Option{"--stats", nullptr, "", nullptr, true, "print frames, CPU and peak memory at the end",
                        "Print the frames drawn, the CPU time and the peak memory at the end.\n"},
};

// roff wants every hyphen of an option written as \-.
std::string roffHyphens(const char* text) {
    // Takes plain text only. Text that is already escaped would get a second backslash, and roff
    // would then no longer see the pair as one escaped hyphen. The manual texts in the table have
    // their escapes written by hand, so they must not go through here.
    std::string out;
    for (const char* p = text; *p; ++p) {
        // The backslash goes in front and the next statement still copies the hyphen itself, so
        // "--data-dir" with its three hyphens grows from 10 to 13 characters and becomes
        // \-\-data\-dir. Without the escape, roff may set a typographic hyphen, and an option
        // copied from the page or searched for in it would not match what has to be typed.
        if (*p == '-') out += '\\';
        out += *p;
    }
    return out;
}

}  // namespace

// Returns a view, not a copy. The array has static storage and its strings are literals, so the
// span and the pointers in it stay valid for the whole run and the caller frees nothing. The
// entries come unfiltered: windowOnly is only a mark on them, which a reader of the span has to
// look at for itself.
std::span<const OptionTable::Option> OptionTable::options() { return kOptions; }

// Builds the text in one pass: the introduction, then for each entry an optional block break, the
// padded name and value, and the description with its later lines indented to the same column.
// Nothing is printed here; the caller gets the finished string, which ends with a line break.
std::string OptionTable::usage() {
    std::string out = kIntroduction;
    for (const Option& o : kOptions) {
        // The group has three cases. A null pointer keeps the entry in the current block. An empty
        // string, as on --simulate, starts a new block with just a blank line. A heading, as on
        // --lan, gives the blank line and then the heading on a line of its own. Only the first
        // entry of a block carries the group, so moving that entry or putting another before it
        // also moves the break.
        if (o.group) {
            out += "\n";
            // Looks at the first character, so an empty group stops after the blank line above.
            // Without this test it would print a second, empty line where the heading goes.
            if (*o.group) out += std::string(o.group) + "\n";
        }
        // The explicit std::string makes the first + a string concatenation; two bare character
        // pointers can't be added. The two leading spaces count towards the width measured below.
        std::string term = std::string("  ") + o.name;
        // A switch has an empty value, so no space is added after its name. The length then sets
        // the padding: "  --data-dir DIR" is 2 + 10 + 1 + 3 = 16 characters and gets 9 spaces, so
        // its description starts after 25. "  --window-screenshot FILE" is 26 characters, so it
        // gets two spaces and its text starts after 28. The comparison has to guard the
        // subtraction: sizes are unsigned, and 25 - 26 would wrap round to a huge count instead of
        // going below zero.
        if (*o.value) term += std::string(" ") + o.value;
        // A term too long for the column keeps two spaces before its text.
        term += term.size() < kHelpColumn ? std::string(kHelpColumn - term.size(), ' ') : std::string("  ");
        out += term;
        // Copies character by character so that an indent can follow each line break. Defaults
        // named in a description are plain words: the "default 100" of --deals has to be changed
        // by hand together with the starting value of CommandLine::deals.
        for (const char* p = o.help; *p; ++p) {
            out += *p;
            // The first line is already in place behind the term, so only the lines after a '\n'
            // need the indent. The text of --data-dir has two breaks and so prints as three lines,
            // the last two starting with 25 spaces. After an overlong term the first line sits
            // further right than the rest, because the indent stays at 25. A '\n' at the very end
            // of a description would leave a line of nothing but spaces.
            if (*p == '\n') out += std::string(kHelpColumn, ' ');
        }
        // Ends the last line of the description, which the table leaves open, so that the next
        // entry or block starts on a new line.
        out += "\n";
    }
    return out;
}

// Writes the same entries in the same order as usage(), but takes the long description and leaves
// out the groups, so the page has no block headings. Only the entries are produced: the section
// heading and the rest of the page have to come from the caller.
std::string OptionTable::manualEntries() {
    std::string out;
    for (const Option& o : kOptions) {
        // In roff's man macros .TP takes the next input line as the tag and indents the text after
        // it. The name therefore has to be written as exactly one line, directly after this one,
        // before the description.
        out += ".TP\n";
        // The three forms differ in their fonts. With a short name, .BR alternates bold and roman,
        // which gives a bold --help, a roman comma and a bold -h. With a value, .BI sets the name
        // bold and the value italic; these macros join their arguments without a gap, so the space
        // is put inside the quotes, as in .BI \-\-seed " S". A plain switch is just bold. The
        // short name is tested first, so an entry with both a short name and a value would be
        // shown without the value; --help, the one entry with a short name, takes none.
        if (o.shortName)
            out += ".BR " + roffHyphens(o.name) + " \", \" " + roffHyphens(o.shortName) + "\n";
        else if (*o.value)
            out += ".BI " + roffHyphens(o.name) + " \" " + o.value + "\"\n";
        else
            out += ".B " + roffHyphens(o.name) + "\n";
        // Copied as it is, since it is roff already. Requests such as .I and .BR, and the .TP of
        // the next entry, are recognised only at the start of a line, so the text must end with a
        // line break. For the same reason a line of ordinary text in it must not begin with a dot.
        out += o.manual;
    }
    return out;
}

}  // namespace vantor
