#include "platform/VB.h"
#include <cmath>
namespace korvale::vb {
QDate ZeroDate(){return QDate(1899,12,30);}
double DateToDayNumber(const QDate &d){return ZeroDate().daysTo(d);}
double DateTimeToDayNumber(const QDateTime &d){return ZeroDate().daysTo(d.date());}
QDate DayNumberToDate(double n){return ZeroDate().addDays(qint64(n));}
QDateTime DayNumberToDateTime(double n){return QDateTime(DayNumberToDate(n), QTime(0,0));}
double Round(double v,int){return std::nearbyint(v);}
qint16 CInt(double v){return qint16(std::nearbyint(v));}
qint32 CLng(double v){return qint32(std::nearbyint(v));}
double Val(const QString &t){return t.toDouble();}
std::optional<double> ParseNumber(const QString &t){bool ok; double d=QString(t).remove(',').trimmed().toDouble(&ok); if(!ok) return std::nullopt; return d;}
std::optional<bool> ParseBoolean(const QString &t){if(t.compare("True",Qt::CaseInsensitive)==0) return true; if(t.compare("False",Qt::CaseInsensitive)==0) return false; return std::nullopt;}
std::optional<QDateTime> ParseDate(const QString &t){QDate d=QDate::fromString(t,"M/d/yyyy"); if(!d.isValid()) return std::nullopt; return QDateTime(d,QTime(0,0));}
QString CStr(float v){return QString::number(v,'g',7);}
QString CStr(double v){return QString::number(v,'g',15);}
QString CStr(bool v){return v?"True":"False";}
QString CStr(const QDate &d){return d.toString("M/d/yyyy");}
QString CStr(const QDateTime &d){return CStr(d.date());}
QString CStr(const QVariant &v){ if(v.typeId()==QMetaType::Bool) return CStr(v.toBool()); return v.toString();}
QString Format(const QVariant &v,const QString &){return v.toString();}
}
