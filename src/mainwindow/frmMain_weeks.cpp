// The class and week list.
#include "mainwindow/frmMain.h"

void frmMain::CreateWeekRows() {}
