// The walk's table: each menu entry of the program in menu order, and the buttons its walk
// presses with the screen's defaults.
#pragma once

#include <vector>

namespace tamvex::test {

enum class Kind { Show, Export, Post, Import };

struct Press {
    const char* button;  // object name
    Kind kind;
};

// One menu entry: the buttons pressed in order; `skip` when the walk cannot drive it,
// `fault` when a press shows a fault of the program not mended yet (its checks are then
// only reported).
struct Step {
    const char* key;
    std::vector<Press> presses;
    const char* skip = nullptr;
    const char* fault = nullptr;
};

constexpr Kind S = Kind::Show, E = Kind::Export, P = Kind::Post, I = Kind::Import;

// In menu order. Mail, SMS and Dos Print are not pressed, nor an import that takes its
// file only from a dialog.
inline const std::vector<Step>& walk()
{
    static const std::vector<Step> steps = {
        {"ached", {{"Command1", P}}},
        {"coldet", {{"Command2", S}, {"Command1", P}}},
        {"prm", {{"Command1", P}}},
        {"mg01im", {{"Command5", S}, {"Command1", I}}},
        {"mg02im", {{"Command1", I}}},
        {"plg_imp", {{"Command9", S}, {"Command8", E}}},
        {"peakimp", {{"Command6", I}}},
        {"Api_f", {{"Command6", I}}},
        {"m_allocfileimp", {{"Command1", S}, {"Command2", E}, {"Command6", I}}},
        {"bg_files", {{"Command2", S}, {"Command3", I}}},
        {"mg02post", {{"Command1", P}, {"Command3", P}, {"Command4", P}}},
        {"ibt_imp", {{"Command4", I}}},
        {"suprvrep", {{"Command5", S}, {"Command1", P}, {"Command2", S}, {"Command6", E}, {"Command8", E}}},
        {"finsec", {{"Command2", S}, {"Command6", E}, {"Command1", E}}},
        {"finbank", {{"Command2", S}, {"Command6", E}}},
        {"fin_ros", {{"Command6", E}}},
        {"daily_rep", {{"Command2", P}, {"Command5", S}, {"Command6", E}}},
        {"bal_rep", {{"Command5", P}, {"Command2", S}, {"Command6", E}, {"Command7", S}, {"Command8", E}}},
        {"frmmargcalc", {{"Command1", P}, {"Command2", S}, {"Command6", S}, {"Command7", E}, {"Command4", E}, {"Command5", E}}},
        {"cl_eod", {{"Command1", P}, {"Command2", S}, {"Command6", E}, {"Command7", S}, {"Command8", E}}},
        {"dal_rep", {{"Command2", P}, {"Command5", S}, {"Command6", E}}},
        {"enh_his", {{"Command2", S}, {"Command6", E}}},
        {"misrep", {{"Command2", S}, {"Command6", E}}},
        {"m_clfnfrpt", {{"Command1", P}, {"Command2", S}}},
        {"NRIcl", {{"Command6", S}, {"Command2", E}}},
        {"py_repl", {{"Command2", S}, {"Command6", E}}},
        {"comb_rep", {{"Command1", S}, {"Command2", E}}},
        {"ucc_m", {{"Command2", S}, {"Command6", E}}},
        {"N_COMM", {{"Command1", P}, {"Command2", S}, {"Command6", E}}},
        {"up_st", {{"Command5", S}, {"Command6", E}}},
        {"pl_rep", {{"Command5", S}, {"Command8", E}}},
        {"fifo_new", {{"Command1", P}, {"Command2", S}, {"Command6", E}}},
        {"gstup", {{"Command2", S}, {"Command6", P}}},
        {"cldet", {{"Command1", S}}},
        {"clm", {{"Command1", S}, {"Command2", E}}},
        {"itax", {{"Command5", S}, {"Command1", S}, {"Command3", E}}},
        {"m_Fund_DisClose", {{"Command1", P}, {"Command2", E}, {"Command4", E}}},
        {"SECREG", {{"Command8", S}, {"Command1", S}, {"Command3", E}}},
        {"REG_TR", {{"Command1", S}, {"Command3", E}}},
        {"TR_DET", {{"Command1", S}, {"Command3", E}}},
        {"M_COM", {{"Command1", S}, {"Command3", S}, {"Command5", E}}},
        {"DISREG", {{"OKButton", S}, {"Command1", E}}},
        {"NRIDET", {{"Command6", S}, {"Command2", E}}},
        {"payvou", {{"Command1", S}, {"Command8", E}, {"Command4", P}}},
        {"pl_ent", {{"Command1", S}, {"Command2", P}}},
        {"st_st", {{"Command1", S}, {"Command3", E}}},
        {"st_lgr", {{"Command1", S}, {"Command3", E}}},
        {"st_rec", {{"Command1", S}}},
        {"tm_stock", {{"Command3", S}, {"Command6", E}, {"Command8", E}}},
        {"stk_mt", {{"Command1", S}, {"Command9", P}}},
        {"stk_mv", {{"Command2", S}, {"Command9", P}}},
        {"liq_post", {{"Command6", S}}},
        {"pledge_txnmst", {{"Command4", S}}},
        {"s_master", {{"Command2", S}}},
        {"benetoclient", {{"Command3", S}}},
        {"frmbulktrf", {{"Command3", S}, {"Command9", E}}},
        {"ls_trdt", {{"Command1", S}, {"Command2", E}}},
        {"hold_dif", {{"Command1", S}, {"Command2", E}}},
        {"unpaid_sell", {{"Command6", P}, {"Command2", P}, {"Command1", S}, {"Command8", E}, {"Command3", E}}},
        {"t5_debit_calc", {{"Command2", P}, {"Command1", E}}},
        {"AC_TM", {{"Command1", S}, {"Command4", P}}},
        {"stamp_post", {{"Command4", P}}},
        {"tr_check", {{"Command1", S}, {"Command2", E}}},
        {"Non_active", {{"Command1", S}}},
        {"stp_rep", {{"Command1", S}}},
        {"payinholdexp", {{"Command1", E}, {"Command3", E}}},
        {"fin_l", {{"Command1", S}}},
        {"mrg_find", {{"Command5", S}, {"Command6", E}}},
        {"col_r", {{"Command5", S}, {"Command6", E}}},
        {"val_rep", {{"Command5", S}, {"Command6", E}}},
        {"br_reco", {{"Command5", S}, {"Command6", E}}},
        {"bra_Rec", {{"Command5", S}, {"Command6", E}}},
        {"auc_post", {{"Command1", S}, {"Command4", P}}},
        {"mgrep", {{"Command5", S}, {"Command6", E}}},
        {"tr_rep", {{"Command5", S}, {"Command6", E}}},
        {"int_rep", {{"Command2", S}, {"Command6", E}}},
        {"qzc_vou", {{"Command4", S}}},
        {"vou_fund", {{"Command5", S}, {"Command6", E}}},
        {"mtfrpt", {{"Command5", S}, {"Command6", E}}},
        {"mnpayineditexp", {{"Command2", S}, {"Command7", E}, {"Command16", E}}},
        {"pmla_report", {{"Command2", S}, {"Command6", E}}},
        {"dtmmaster", {{"Command1", P}}},
        {"Stk_Rep_Zarvo", {{"Command2", S}, {"Command6", E}}},
        {"st_rep", {{"Command2", S}, {"Command6", E}}},
        {"navexport", {{"Command3", E}}},
        {"dep_exp", {{"Command1", S}, {"Command4", E}}},
        {"ad_chrg", {{"Command4", P}}},
        {"rmsexp", {{"Command3", E}}},
        {"dl_act", {{"Command1", E}}},
        {"week_cryst", {{"Command2", S}, {"Command6", E}}},
        {"debit_mail", {{"Command1", S}}},
        {"concimppost", {{"Command4", P}}},
        {"MF_sEBI", {{"Command2", S}, {"Command6", E}}},
        {"dep_allo", {{"Command1", S}, {"Command4", E}}},
        {"per_mst", {{"Command1", S}, {"Command3", E}}},
        {"Mar_pos", {{"Command1", S}, {"Command3", E}}},
        {"vou_det", {{"Command5", S}, {"Command6", E}}},
        {"cl_rep_ilv", {{"Command1", P}, {"Command2", S}, {"Command6", E}, {"Command7", P}}},
        {"cl_curr", {{"Command1", P}, {"Command2", S}, {"Command6", E}, {"Command7", P}}},
        {"MnuSecuriy", {{"Command2", P}}},
        {"GSTREPORT", {{"Command1", S}, {"Command3", E}}},
        {"mar_calc", {{"Command3", P}, {"Command1", S}}},
        {"ULVtEMP", {{"Command2", S}, {"Command6", E}}},
        {"mar_imp", {{"Command18", P}}},
        {"TM_CM_EXC", {{"Command13", I}}},
        {"trtemp", {{"Command6", I}}},
        {"sh_alo", {{"Command1", S}, {"Command3", P}}},
        {"peak_pen", {{"Command3", S}, {"Command1", E}, {"Command4", P}}},
        {"Early_po", {{"Command6", I}, {"Command1", S}, {"Command4", P}}},
        {"tr_exp", {{"Command5", S}, {"Command6", E}}},
        {"TDS_ENT", {{"Command1", P}}},
        {"mtf_p", {{"Command3", S}, {"Command1", E}, {"Command4", P}}},
        {"br_phy", {{"Command3", P}}},
        {"quat_s", {{"Command2", S}, {"Command6", E}}},
        {"LONG_MTF", {{"Command1", S}, {"Command8", S}, {"Command3", E}}},
        {"email_bre", {{"Command1", I}}},  // Mail and Send SMS need servers
        {"excel_frmt", {{"Command2", S}, {"Command6", E}}},
        {"gst_reg", {{"Command5", S}, {"Command6", E}}},
        {"hsn_report", {{"Command2", S}, {"Command6", E}}},
        {"vou_reverse", {{"Command4", P}}},
        {"run_log", {{"Command1", S}, {"Command2", E}}},
    };
    return steps;
}

inline const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Show: return "Show";
    case Kind::Export: return "Export";
    case Kind::Post: return "Post";
    case Kind::Import: return "Import";
    }
    return "";
}

}  // namespace tamvex::test
