#pragma once

#define IDR_MAIN 205
