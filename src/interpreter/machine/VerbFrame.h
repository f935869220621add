#pragma once

class CVerbFrame { public: virtual ~CVerbFrame() = default; };
