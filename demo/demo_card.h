// The demo broadcast as the emulated card's source "demo": what a program (or a test) that
// wants the emulated card with the demo service calls once at start, before the first inp().
#pragma once

namespace demo {

// Hands the demo service to the platform's card back-end and registers the emulated card as
// the "emulated" ports back-end.
void registerDemoCard();

}  // namespace demo
