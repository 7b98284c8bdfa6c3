/*
 * Single definitions of the hand-over variables, in static storage for the whole run.
 */
#include "handover.h"

CurrentSecurity currentSecurity;
int16_t chartMode;
int16_t fileDialogMode;
int16_t costDialogMode;
int16_t depotOpenMode;
char currentDepotPath[160];
CostSettings currentCosts;
DepotPosition positionBuffer;
char selectedPageFile[13];
