/* A stand-in for a caller-ID box vendor library, exporting the calls the program makes. Line 0 reports
   one number of 17 characters without a terminating NUL; line 1 reports one ordinary number. */
#include <string.h>

static int reported[2];
static int type_code;

int SW_Init(void) { return 1; }
int SW_SetType(int code) { type_code = code; return 0; }
int SW_GetCount(void) { return type_code == 2 ? 2 : 1; }
int SW_ReceiveCID(int line, char* buffer) {
    if (line < 0 || line > 1) return -1;
    if (reported[line]) return 0;
    reported[line] = 1;
    if (line == 0) memcpy(buffer, "01234567890123456", 17);
    else strcpy(buffer, "013800138000");
    return 1;
}
