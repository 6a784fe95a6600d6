// Drawing mode: lines, ellipses and rectangles dragged on the picture, text and shapes placed on it.
#include "app/LumivexM.h"

void TLumivex1::ConnectDrawing() {}
void TLumivex1::Draw_MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TLumivex1::Draw_MouseMove(TObject*, TMouseButton, TShiftState, int, int) {}
void TLumivex1::Draw_MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TLumivex1::ResetDrawMode() { DrawingEnabled = false; }
