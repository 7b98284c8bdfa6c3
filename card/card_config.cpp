#include "card_config.h"

// Until the start-up has read the configuration the card is treated as not configured.
uint16_t portBase = 0;
int16_t waitCount = 1;
