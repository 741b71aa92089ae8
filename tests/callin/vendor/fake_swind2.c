/* A stand-in for a call-recording box vendor library, exporting the calls the program makes. Line 0
   rings once with a number; its handset is lifted from the third question on. */
#include <string.h>

static int rung, asked, recording, freed;

int SW_Init(void) { return 1; }
int SW_SetType(int lines) { return lines; }
int SW_GetCount(void) { return 1; }
int SW_CheckOffHook(int line) { return line == 0 && ++asked > 2 ? 1 : 0; }
int SW_ReceiveCID(int line, char* buffer) {
    if (line != 0 || rung) return 0;
    rung = 1;
    strcpy(buffer, "013800138000");
    return 1;
}
int SW_ReceiveDTMF(int line, char* buffer) { (void)line; (void)buffer; return 0; }
int SW_StartFileRecord(int line, const char* path, int limit) {
    (void)line; (void)path;
    recording = limit == 6553600;
    return recording ? 1 : -1;
}
int SW_CheckFileRecordEnd(int line) { (void)line; return recording; }
int SW_StopFileRecord(int line) { (void)line; recording = 0; return 0; }
int SW_Free(void) { freed = 1; return 0; }
