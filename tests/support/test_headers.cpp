// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled once so that the test programs can share its precompiled headers.
