#pragma once

// The clipboard outlives the program, as users expect of a desktop's clipboard: on X11 a
// text is gone with the program that offered it, unless a clipboard manager takes it over.
namespace ClipboardKeeper {

// Once the windows are gone, while the application object lives: when the clipboard still
// holds the program's text, it is handed to the clipboard manager where one runs and
// answers in time; otherwise a holder is started in the background that serves the text
// until another program copies or the X server goes. Returns within a few seconds at most.
void keepAfterExit();

// The holder: `morvela --keep-clipboard`, the text as UTF-8 on its standard input. It shows
// nothing and writes nothing.
inline constexpr char kHolderFlag[] = "--keep-clipboard";
int runHolder(int argc, char *argv[]);

} // namespace ClipboardKeeper
