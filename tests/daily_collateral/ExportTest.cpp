// The upload file's name, by screen, firm, boxes and PAN.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "daily_collateral/screens/UploadExport.h"

using namespace tamvex;
using namespace tamvex::daily;

TEST(DailyExport, FileNames)
{
    struct Case {
        ReportScreen screen;
        bool variable, ilvar;
        const char* toDate;
        const char* segments;
        const char* pan;
        const char* name;
    };
    using R = ReportScreen;
    for (const Case& c : {
             Case{R::Daily65, false, false, "05-04-2024", "", "AAACM1234K", "AAACM1234K_Collat_Details_05042024_01.csv"},
             Case{R::Daily65, false, false, "05-04-2024", "FO,CM", "AAACM1234K", "FO,CM_AAACM1234K_Collat_Details_05042024_01.csv"},
             Case{R::Daily65, false, false, "05-04-2024", " ", "P", " _P_Collat_Details_05042024_01.csv"},
             Case{R::Daily65, false, true, "05-04-2024", "FO", "P", "P_05042024_01.csv"},
             Case{R::Daily65, true, true, "05-04-2024", "FO", "P", "VARIABLE_NETWORTH_05042024.csv"},
             Case{R::Daily51, true, false, "05-04-2024", "", "P", "P_Collat_Details_05042024_01.csv"},
             Case{R::Daily51, false, true, "05-04-2024", "", "P", "P_05042024_01.csv"},
             Case{R::ReportNew, false, true, "05-04-2024", "FO", "P", "P_Collat_Details_05042024_01.csv"},
             Case{R::Daily65, false, false, "", "", "", "_Collat_Details__01.csv"},
         }) {
        UploadNameInputs in;
        in.screen = c.screen;
        in.variableNetworth = c.variable;
        in.ilvar = c.ilvar;
        in.toDate = c.toDate;
        in.segments = c.segments;
        in.tmPan = c.pan;
        EXPECT_EQ(uploadFileName(in), c.name);
    }
}
