/*
 * Asks Program Manager over DDE to create a group with two items, the program and its help file.
 * The broadcast in initiate finds the partner, and execute then posts all commands in one block.
 * Both answers arrive in ddeAcknowledged, which tells them apart by ddeState. The partner stays in
 * serverWindow until one side terminates.
 */
#include "progman_conversation.h"

#include <cstdio>
#include <cstring>

#include "app/framework/messages.h"

HWND frameWindow = 0;

namespace {

constexpr const char* errorCaption = "Fehler";
constexpr const char* groupName = "VIDEOTEXT";
constexpr DWORD terminateWaitMs = 3000;

HWND serverWindow = 0;
UINT ddeState = 0;  // 0 (idle), WM_DDE_INITIATE or WM_DDE_EXECUTE

void ddeError(const char* text) { showMessage(text, errorCaption, MB_ICONEXCLAMATION); }

void initiate() {
    ddeState = WM_DDE_INITIATE;
    ATOM application = GlobalAddAtom("PROGMAN");
    ATOM topic = GlobalAddAtom("PROGMAN");
    // A DDE server answers an initiate by sending its acknowledgement while this call is still
    // running. ddeAcknowledged has therefore stored the partner by the time the call returns, and
    // the state can go back to idle.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, frameWindow, MAKELPARAM(application, topic));
    GlobalDeleteAtom(application);
    GlobalDeleteAtom(topic);
    ddeState = 0;
    if (!serverWindow) ddeError("kann keine Verbindung zu DDE herstellen !");
}

void execute(char targetLetter) {
    char program[40], help[40];
    std::snprintf(program, sizeof program, "%c:\\kq_syst\\kq_i.exe", targetLetter);
    std::snprintf(help, sizeof help, "%c:\\kq_syst\\kq_help.hlp", targetLetter);
    HGLOBAL block = 0;
    // Without a partner, or with an execute still unanswered, no block is made and the code falls
    // through to the error message.
    if (serverWindow && ddeState == 0) {
        // The literal counts the fixed text of the three commands, 37 characters, and the 1 is for
        // the closing zero. For drive C that makes 37 + 9 + 19 + 22 + 1 = 88 bytes.
        size_t size = std::strlen("[CreateGroup()][AddItem()][AddItem()]") + std::strlen(groupName) +
                      std::strlen(program) + std::strlen(help) + 1;
        block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    }
    if (char* commands = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
        std::sprintf(commands, "[CreateGroup(%s)]", groupName);
        std::sprintf(commands + std::strlen(commands), "[AddItem(%s)]", program);
        std::sprintf(commands + std::strlen(commands), "[AddItem(%s)]", help);
        GlobalUnlock(block);
        // A posted block must stay allocated until the partner answers, so ddeAcknowledged frees
        // it. If posting fails no answer will come, and it is freed below.
        if (PostMessage(serverWindow, WM_DDE_EXECUTE, frameWindow, MAKELPARAM(0, block))) {
            ddeState = WM_DDE_EXECUTE;
            return;
        }
    }
    if (block) GlobalFree(block);
    ddeError("Programm Manager DDE Ausführungsfehler !");
}

void endWithServer() {
    HWND server = serverWindow;
    // Cleared before posting, so a repeated call finds no partner and sends nothing.
    serverWindow = 0;
    if (server && IsWindow(server)) PostMessage(server, WM_DDE_TERMINATE, frameWindow, 0);
}

}  // namespace

void startConversationState() {
    serverWindow = 0;
    ddeState = 0;
}

void registerWithProgramManager(char targetLetter) {
    initiate();
    execute(targetLetter);
}

HWND programManagerWindow() { return serverWindow; }

void ddeAcknowledged(HWND sender, LPARAM lParam) {
    if (ddeState == WM_DDE_INITIATE) {
        // The answer to an initiate carries two atoms, which the receiver has to delete; the
        // answer to an execute carries the command block in the high word.
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
        // The first to answer is the server; another one is sent away at once.
        if (!serverWindow) serverWindow = sender;
        else PostMessage(sender, WM_DDE_TERMINATE, frameWindow, 0);
    } else if (ddeState == WM_DDE_EXECUTE) {
        GlobalFree(HIWORD(lParam));
        ddeState = 0;
        SetFocus(frameWindow);
    }
}

void ddeTerminated(HWND sender) {
    ddeError("WM_DDE_TERMINATE !");
    if (sender == serverWindow) endWithServer();
}

void closeConversation() {
    ddeError("WM_CLOSE !");
    endWithServer();
    // The partner's answer to the terminate is taken out of the queue, if it comes in time.
    DWORD start = GetTickCount();
    // The message is removed without being dispatched, so ddeTerminated does not report it. The
    // unsigned difference survives a wrap of the tick count: from 0xFFFFFF00 to 0x00000100 is 512
    // ms.
    MSG message;
    while (GetTickCount() - start < terminateWaitMs)
        if (PeekMessage(&message, frameWindow, WM_DDE_TERMINATE, WM_DDE_TERMINATE, PM_REMOVE)) break;
}
