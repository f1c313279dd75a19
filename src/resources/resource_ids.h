#pragma once
// Ids shared by the resource script and the program: menu commands 1000 to 1029 and the
// accelerator table. Plain #defines, because windres reads this file too.

#define IDM_ABOUT            1000
#define IDM_CLOSE_PROGRAM    1001  /* no menu item: sent by the start-up loop to close */
#define IDM_CREATE_ACCOUNT   1002
#define IDM_OPEN_ACCOUNT     1003
#define IDM_DELETE_ACCOUNT   1004
#define IDM_IMPORT_BANK_FILE 1005
#define IDM_PRINT            1007
#define IDM_NEW_TRANSACTION  1008
#define IDM_DELETE_TRANSACTION 1009
#define IDM_BALANCE          1010
#define IDM_VIEW_ALL         1011
#define IDM_VIEW_CURRENT     1012
#define IDM_INSERT_DATE      1017
#define IDM_CALCULATOR       1022
#define IDM_EXIT             1023
#define IDM_DATE_MMDDYY      1026
#define IDM_DATE_DDMMYY      1027
#define IDM_DATE_YYMMDD      1028
#define IDM_DATE_YYDDMM      1029

#define IDA_ACCELERATORS     1020
