// The teletext page dialog "VIDEOTEXT": requests any page (one subpage or all of them) from
// the card, shows it, stores it as page file and page text, and shows, prints or deletes the
// stored page files. The dialog owns the card while it is open: it is a CardDevice first and
// a DialogBase second, and does all its waiting inside its command handler, draining the
// message queue meanwhile so that Cancel reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/dialog_base.h"
#include "card/card_device.h"
#include "listed_files.h"

constexpr WORD pageDialogTemplateId = 146;
constexpr DWORD pageDialogHelpContext = 280;

class PageDialog : public CardDevice, public DialogBase {
public:
    PageDialog();

    int16_t InitDialog() override;
    int16_t Ok() override;  // releases the page buffers; called only when the dialog closes
    int16_t Command(WORD id, LPARAM lParam) override;
    int16_t DrawItem(DRAWITEMSTRUCT* item) override;

    // Control ids of the template.
    static constexpr int pageField = 6000;
    static constexpr int subpageField = 6010;
    static constexpr int allSubpagesBox = 2204;
    static constexpr int statusList = 5006;
    static constexpr int searchList = 1111;
    static constexpr int showBox = 2200;
    static constexpr int storeBox = 2202;
    static constexpr int textBox = 2800;
    static constexpr int startButton = 4500;
    static constexpr int display = 8000;
    static constexpr int storedList = 1000;
    static constexpr int storedShowBox = 5500;
    static constexpr int storedPrintBox = 5503;
    static constexpr int storedDeleteBox = 5504;
    static constexpr int allButton = 5550;
    static constexpr int subpagesButton = 5552;
    static constexpr int choiceField = 106;

    int16_t waiting = 0;          // 1 while a wait for page reception runs
    int16_t cancelRequested = 0;  // set by Cancel during a wait; the wait ends at its next pass
    int16_t displayId = display;
    char pagePath[80] = {};         // the stored page file worked on
    char listSpec[80] = {};         // after the first listing only its pattern is left
    char selectedName[80] = {};     // the name picked in the stored-pages list
    char firstStoredName[15] = {};  // the first page file found at opening, empty if none

private:
    int16_t busy = 0;  // a fetch or a stored-page action is under way
    // Start asks for a page only while the page field holds a number that passed its check
    // and the subpage field, when changed, did too.
    bool pageChecked = false;
    bool subpageChecked = true;

    // One card command: inserted at the top of the status list, then carried out. Only the
    // await ("a") can fail, when the user cancels it.
    bool cardCommand(const char* command);
    bool awaitPage(WORD chapter);
    // The pause between two looks at the searching chip, until `milliseconds` after the clock
    // read `since`; input is taken meanwhile, and Cancel ends the pause. Its last reading of
    // the clock comes back.
    DWORD pauseTakingInput(DWORD milliseconds, DWORD since);
    // Fetches page and subpage (7 characters) on chapter 0; the subpage counter it finds
    // goes to total and current.
    bool fetchPage(const char* pageAndSubpage, std::string& total, std::string& current);
    void fetchOtherSubpages(const char* pageText, int current, int total);
    void start();
    // Draws, stores as page file and as page text, as the check boxes say.
    void keepPage(const std::string& name, int page, int subpage, const char* fileCaption);
    void checkField(WORD id);
    void requestBoxClicked(WORD id);
    void storedBoxClicked(WORD id);
    void storedSelected();
    void relist();
    void erase();
    void print();
    void finishStatus();
    void enableRequest(bool enable);

    using Name = ListedName;
    // The list of "alle" or "alle U_Seiten"; false with neither checked.
    bool checkedList(std::vector<Name>& names) const;

    friend class PagePrintout;
};

void registerPageDialogTemplate(HINSTANCE instance);
