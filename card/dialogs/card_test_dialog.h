// The card test "KQ TEST": whether the decoder chip sees a good video and a good teletext
// signal, and clearing the chip's page memory. The dialog owns the card while it is open.
#pragma once

#include <cstdint>

#include "app/framework/dialog_base.h"
#include "card/card_device.h"

constexpr WORD cardTestTemplateId = 108;
constexpr DWORD cardTestHelpContext = 289;

class CardTestDialog : public CardDevice, public DialogBase {
public:
    CardTestDialog();

    int16_t Command(WORD id, LPARAM lParam) override;

    static constexpr int videoTestButton = 600;
    static constexpr int textTestButton = 602;
    static constexpr int clearButton = 604;

private:
    void signalTest(BYTE bit, const char* goodText, const char* badText, const char* failureText);
};

void registerCardTestTemplate(HINSTANCE instance);
