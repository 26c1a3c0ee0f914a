/* SPDX-License-Identifier: MIT */
/* The context numbers of the help's topics: the [MAP] of Orvane.hhp includes this file, and */
/* the program reads it through platform/help/helpcontext.h. chmcmd reads plain #define lines */
/* and whole-line comments only. */
#define IDH_MAIN 1000
