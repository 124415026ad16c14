// The table of common misspellings the suggestions try first: a pattern
// and its replacement, sorted by pattern so that a search can stop at the
// first pattern past the text. Bytes are Mac Roman.
#include "misspelling_rules.h"

namespace lm::lexiconkit {

const MisspellingRule kMisspellingRules[] = {
    {"!", "!  "},      {"'", ";"},        {",", ", "},      {"-", "\xD1"},     {"-vs-", "\xD1vs\xD1"},
    {".", ". "},       {".", ".  "},      {".", "\xAA."},   {"...", "\xC9"},   {"1nd", "1st"},
    {"1rd", "1st"},    {"1th", "1st"},    {"2rd", "2nd"},   {"2st", "2nd"},    {"2th", "2nd"},
    {"3nd", "3rd"},    {"3st", "3rd"},    {"3th", "3rd"},   {";", "'"},        {"?", "?  "},
    {"aar", "air"},    {"ac", "acc"},     {"acce", "aca"},  {"ade", "aid"},    {"ai", "a"},
    {"ain", "pain"},   {"aj", "adj"},     {"aju", "adjou"}, {"aker", "acre"},  {"amd", "and"},
    {"ana", "ine"},    {"ans", "and"},    {"aq", "acq"},    {"ar", "are"},     {"at", "act"},
    {"at", "ant"},     {"au", "ue"},      {"aw", "au"},     {"be", "bje"},     {"bl", "bel"},
    {"bl", "bil"},     {"bo", "bow"},     {"cal", "cial"},  {"cal", "cle"},    {"cca", "aca"},
    {"ce", "cie"},     {"cer", "cur"},    {"ch", "sh"},     {"cn", "con"},     {"col", "clo"},
    {"cos", "cus"},    {"crew", "ccrue"}, {"cu", "qu"},     {"de", "da"},      {"di", "da"},
    {"dic", "dec"},    {"dis", "des"},    {"dn", "don"},    {"do", "od"},      {"do", "dou"},
    {"douc", "doc"},   {"dra", "dar"},    {"dsa", "sa"},    {"du", "dou"},     {"dut", "dot"},
    {"ea", "ei"},      {"eal", "earl"},   {"ec", "ex"},     {"ece", "icie"},   {"ed", "ead"},
    {"eg", "e.g"},     {"eh", "wh"},      {"eire", "ere"},  {"el", "eli"},     {"en", "in"},
    {"enc", "inc"},    {"eng", "end"},    {"enta", "ete"},  {"ep", "rep"},     {"er", "ere"},
    {"eras", "urac"},  {"es", "ies"},     {"esc", "desc"},  {"et", "ect"},     {"ew", "ue"},
    {"fo", "fu"},      {"fon", "phon"},   {"gem", "gm"},    {"gen", "gon"},    {"gre", "gra"},
    {"ha", "he"},      {"he", "hi"},      {"het", "hat"},   {"hd", "h.D"},     {"ho", "hro"},
    {"ht", "th"},      {"ia", "ai"},      {"ia", "io"},     {"ic", "ich"},     {"ie", "ei"},
    {"ie", "i.e."},    {"ie", "y"},       {"igi", "egia"},  {"igis", "ogiz"},  {"in", "ion"},
    {"in", "ing"},     {"in", "im"},      {"ine", "inine"}, {"inne", "inee"},  {"inv", "env"},
    {"ipe", "epa"},    {"is", "ies"},     {"ise", "ize"},   {"ishe", "icie"},  {"isi", "isci"},
    {"isim", "issem"}, {"isip", "iseip"}, {"it", "ate"},    {"iv", "iev"},     {"k", "ch"},
    {"kl", "kle"},     {"ks", "cc"},      {"ksh", "xio"},   {"l", "1"},        {"les", "leas"},
    {"lev", "liv"},    {"liz", "lyz"},    {"lte", "tle"},   {"lys", "lyz"},    {"ma", "am"},
    {"ma", "mina"},    {"mat", "mit"},    {"men", "mmo"},   {"nd", "th"},      {"nd", "ned"},
    {"nl", "nal"},     {"no", "ndo"},     {"nt", "ntat"},   {"nt", "n't"},     {"nu", "pneu"},
    {"oa", "oe"},      {"ofa", "of a"},   {"oi", "owi"},    {"om", "onm"},     {"on", "ion"},
    {"on", "one"},     {"onn", "oon"},    {"ont", "onto"},  {"or", "ro"},      {"ord", "ors"},
    {"os", "oes"},     {"os", "ors"},     {"ou", "u"},      {"ou", "odu"},     {"ound", "own"},
    {"ous", "uous"},   {"pal", "pel"},    {"pe", "pa"},     {"ph", "f"},       {"plu", "pu"},
    {"ply", "ptly"},   {"pted", "pped"},  {"pti", "pli"},   {"qus", "quis"},   {"ra", "rna"},
    {"rag", "rang"},   {"ral", "rial"},   {"rd", "rld"},    {"rd", "th"},      {"re", "rce"},
    {"re", "pre"},     {"ref", "pref"},   {"rel", "ral"},   {"rela", "rrele"}, {"res", "rs"},
    {"reu", "retu"},   {"ri", "ir"},      {"rle", "rel"},   {"rm", "rnm"},     {"ro", "ru"},
    {"sal", "si"},     {"scens", "senc"}, {"se", "ce"},     {"sh", "ch"},      {"sion", "tion"},
    {"siy", "sily"},   {"sp", "sb"},      {"st", "th"},     {"sw", "sew"},     {"td", "ted"},
    {"ter", "teur"},   {"ter", "tor"},    {"ti", "tri"},    {"ti", "ty"},      {"tion", "sion"},
    {"tr", "tir"},     {"ua", "au"},      {"ura", "urre"},  {"usi", "uci"},    {"va", "via"},
    {"ve", "ev"},      {"vio", "viro"},   {"wade", "uede"}, {"wre", "were"},   {"ws", "sw"},
    {"xi", "xa"},      {"yeem", "ym"},    {"yiz", "yz"},    {"ys", "ies"},     {"\xC9", "\xC9 "},
    {"\xCA", " "},
};
const size_t kMisspellingRuleCount = sizeof kMisspellingRules / sizeof kMisspellingRules[0];

}  // namespace lm::lexiconkit
