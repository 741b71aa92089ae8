/* A library that lacks SW_ReceiveCID: loading it must be refused with the name of what is missing. */
int SW_Init(void) { return 1; }
int SW_SetType(int code) { return code; }
int SW_GetCount(void) { return 1; }
