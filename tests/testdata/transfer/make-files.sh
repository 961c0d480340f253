#!/usr/bin/env bash
# Makes the transfer files of this folder by hand, with standard tools only (printf, iconv,
# base64, tr, sed), so that the reader and writer tests compare against bytes that no Velmora
# code produced. Run once; its output is committed. For each transfer file NAME.txt that the
# import accepts, NAME.show holds what `velmora-transfer show` prints for it.
#
# The transfer file: an INI text in Windows-1252 with CR LF line ends, "[Version]",
# "Version=1.1", "[Data]", one line per key with the value's own Base64 (padding removed);
# then the whole text Base64-coded once more, padding removed, no line breaks, no final line
# end.
set -euo pipefail
cd "$(dirname "$0")"
export LC_ALL=C

# The employee's keys in file order; the nine insurance keys go in only when switched on.
W=("ID" "ID_Aangever" "Naam" "Tussenvoegsel" "Voorletters" "Voornaam" "Adres" "Postcode"
   "Woonplaats" "Telefoon" "Geslacht" "Geboortedatum" "Salaris" "Functie" "Datum in dienst"
   "Contract" "Parttime Percentage" "Burgelijke staat" "Samenwonend sinds" "Naam Partner"
   "Tussenvoegsel Partner" "Voorletters Partner" "Voornaam Partner" "Geboortedatum partner"
   "Geslacht partner" "Aantal kinderen" "Sofi-nummer" "Nationaliteit" "Afdeling"
   "Personeelsnummer" "Opmerkingen" "Historie" "Datum mutatie" "Uit dienst" "Datum uit dienst"
   "Pensioen" "ANW-Hiaat" "WAO-Gat" "WAO-Excedent" "Spaarloon" "Premiespaarregeling"
   "Levensloop" "Ziektekosten" "Ongevallen"
   "Banknummer" "Soort werknemer" "ZW" "WW" "WAO" "ZFW" "Salaris frequentie" "Reiskosten JN"
   "Reiskosten soort" "Reiskosten bedrag" "Vergoeding 1" "Vergoeding 1 Opm" "Vergoeding 2"
   "Vergoeding 2 Opm" "Vergoeding 3" "Vergoeding 3 Opm" "Vergoeding 4" "Vergoeding 4 Opm"
   "Inhoudingen 1" "Inhoudingen 1 Opm" "Inhoudingen 2" "Inhoudingen 2 Opm" "Inhoudingen 3"
   "Inhoudingen 3 Opm" "Inhoudingen 4" "Inhoudingen 4 Opm" "Auto" "Auto soort" "Auto bedrag"
   "Werknemer familie" "Werknemer exeigenaar" "Werknemer dga" "Werknemer oproepkracht"
   "Heffingskorting 2 werkgevers" "Heffingskorting deel uitkering" "Dagen per week"
   "Uren per week" "In-Uit dienst periode dagen" "In-Uit dienst periode uren"
   "Nieuwe medewerker" "Opmerkingen loonadm")
INSURANCE=" Pensioen ANW-Hiaat WAO-Gat WAO-Excedent Spaarloon Premiespaarregeling Levensloop Ziektekosten Ongevallen "
# The children's columns as the import's table has them; ID and ID_Aangever never travel.
K=("ID" "ID_Aangever" "Naam kind" "Geboortedatum" "Geslacht")

# One value: Windows-1252, Base64, padding removed.
code() { printf '%s' "$1" | iconv -f UTF-8 -t CP1252 | base64 -w0 | tr -d '='; }

# A value as the show listing writes it.
esc() {
    local v=$1
    v=${v//\\/\\\\}
    v=${v//$'\r'/\\r}
    v=${v//$'\n'/\\n}
    printf '%s' "$v"
}

# in_list WORD LIST: whether WORD is one of the blank-separated words of LIST.
in_list() { [[ " $2 " == *" $1 "* ]]; }

declare -A E        # the employee's values (UTF-8), by column
CN=() CD=() CS=()   # the children's Naam kind, Geboortedatum, Geslacht

full_employee() {
    E=(
        ["ID"]="17" ["ID_Aangever"]="4" ["Naam"]="Jansen" ["Tussenvoegsel"]=""
        ["Voorletters"]="J.P." ["Voornaam"]="Jan-Peter" ["Adres"]="Kerkstraat 12"
        ["Postcode"]="1234 AB" ["Woonplaats"]="Utrecht" ["Telefoon"]="030-1234567"
        ["Geslacht"]="M" ["Geboortedatum"]="05-01-1970" ["Salaris"]="2500,00"
        ["Functie"]="Boekhouder" ["Datum in dienst"]="01-03-1999" ["Contract"]="Vast"
        ["Parttime Percentage"]="80" ["Burgelijke staat"]="Gehuwd" ["Samenwonend sinds"]=""
        ["Naam Partner"]="Bakker" ["Tussenvoegsel Partner"]="de" ["Voorletters Partner"]="N."
        ["Voornaam Partner"]="Noëlle" ["Geboortedatum partner"]="12-07-1972"
        ["Geslacht partner"]="V" ["Aantal kinderen"]="2" ["Sofi-nummer"]="123456782"
        ["Nationaliteit"]="Nederlandse" ["Afdeling"]="Financiën" ["Personeelsnummer"]="1044"
        ["Opmerkingen"]="Werkt op maandag thuis." ["Historie"]="Nee"
        ["Datum mutatie"]="01-01-2007" ["Uit dienst"]="Nee" ["Datum uit dienst"]=""
        ["Pensioen"]="Ja" ["ANW-Hiaat"]="Nee" ["WAO-Gat"]="Ja" ["WAO-Excedent"]="Nee"
        ["Spaarloon"]="Ja" ["Premiespaarregeling"]="Nee" ["Levensloop"]="Nee"
        ["Ziektekosten"]="Ja" ["Ongevallen"]="Nee"
        ["Banknummer"]="NL91ABNA0417164300" ["Soort werknemer"]="Standaard" ["ZW"]="Ja"
        ["WW"]="Ja" ["WAO"]="Ja" ["ZFW"]="Nee" ["Salaris frequentie"]="Maand"
        ["Reiskosten JN"]="Ja" ["Reiskosten soort"]="Standaard" ["Reiskosten bedrag"]="45,50"
        ["Vergoeding 1"]="25,00" ["Vergoeding 1 Opm"]="Telefoon" ["Vergoeding 2"]=""
        ["Vergoeding 2 Opm"]="" ["Vergoeding 3"]="" ["Vergoeding 3 Opm"]=""
        ["Vergoeding 4"]="" ["Vergoeding 4 Opm"]="" ["Inhoudingen 1"]="10,00"
        ["Inhoudingen 1 Opm"]="Personeelsvereniging" ["Inhoudingen 2"]=""
        ["Inhoudingen 2 Opm"]="" ["Inhoudingen 3"]="" ["Inhoudingen 3 Opm"]=""
        ["Inhoudingen 4"]="" ["Inhoudingen 4 Opm"]="" ["Auto"]="Nee"
        ["Auto soort"]="Standaard" ["Auto bedrag"]="" ["Werknemer familie"]="Nee"
        ["Werknemer exeigenaar"]="Nee" ["Werknemer dga"]="Nee"
        ["Werknemer oproepkracht"]="Nee" ["Heffingskorting 2 werkgevers"]="Ja"
        ["Heffingskorting deel uitkering"]="Nee" ["Dagen per week"]="4"
        ["Uren per week"]="32" ["In-Uit dienst periode dagen"]=""
        ["In-Uit dienst periode uren"]="" ["Nieuwe medewerker"]="Nee"
        ["Opmerkingen loonadm"]="Loonbeslag vanaf 1 februari."
    )
    CN=("Sanne" "Daan") CD=("14-02-2001" "30-09-2004") CS=("V" "M")
}

# Values that would break an INI text or a line-based listing if they were not coded, and
# the two Windows-1252 letters that differ from Latin-1 and UTF-8 ("€" is byte 0x80).
awkward_employee() {
    full_employee
    E["Voornaam"]="Zoë"
    E["Tussenvoegsel"]="van 't"
    E["Adres"]='Pad\naar\huis'
    E["Woonplaats"]="[Data]"
    E["Telefoon"]="a=b"
    E["Functie"]="  spaties rondom  "
    E["Afdeling"]=";geen commentaar"
    E["Personeelsnummer"]="="
    E["Salaris"]="€ 2500,00"
    E["Opmerkingen"]=$'Eerste regel\r\nTweede regel = met ; en [Data]\r\nDerde: € 12,50 voor Zoë\r\n'
    E["Opmerkingen loonadm"]=$'alleen LF\nalleen CR\rtab\there'
    CN=("Noë [1]" "Kind=2; €") CD=("01-01-2010" "") CS=("V" "M")
}

# inner VERSION INSURANCE: the INI text; INSURANCE lists the insurance keys switched on.
inner() {
    local version=$1 insurance=$2 column i
    printf '[Version]\r\nVersion=%s\r\n[Data]\r\n' "$version"
    for column in "${W[@]}"; do
        if in_list "$column" "$INSURANCE" && ! in_list "$column" "$insurance"; then
            continue
        fi
        printf '%s=%s\r\n' "$column" "$(code "${E[$column]}")"
    done
    for i in "${!CN[@]}"; do
        printf 'Kind%d Naam kind=%s\r\n' $((i + 1)) "$(code "${CN[$i]}")"
        printf 'Kind%d Geboortedatum=%s\r\n' $((i + 1)) "$(code "${CD[$i]}")"
        printf 'Kind%d Geslacht=%s\r\n' $((i + 1)) "$(code "${CS[$i]}")"
    done
}

outer() { base64 -w0 | tr -d '='; }

# show INSURANCE: the listing of what the import reads from a file made by `inner`.
show() {
    local insurance=$1 column i
    printf '[Werknemer]\n'
    for column in "${W[@]}"; do
        if in_list "$column" "$INSURANCE" && ! in_list "$column" "$insurance"; then
            printf '%s=\n' "$column"
        else
            printf '%s=%s\n' "$column" "$(esc "${E[$column]}")"
        fi
    done
    for i in "${!CN[@]}"; do
        [ -n "${CN[$i]}" ] || break
        printf '[Kind%d]\nID=\nID_Aangever=\n' $((i + 1))
        printf 'Naam kind=%s\nGeboortedatum=%s\nGeslacht=%s\n' \
            "$(esc "${CN[$i]}")" "$(esc "${CD[$i]}")" "$(esc "${CS[$i]}")"
    done
}

ALL="$INSURANCE"
SOME="Pensioen WAO-Gat Ziektekosten"

# A full employee with two children, from a sender with every insurance in use, with none,
# and with three of them.
full_employee
inner 1.1 "$ALL" | outer >full.txt
show "$ALL" >full.show
inner 1.1 "" | outer >full-no-insurance.txt
show "" >full-no-insurance.show
inner 1.1 "$SOME" | outer >full-some-insurance.txt
show "$SOME" >full-some-insurance.show

# The same file as a mail program hands it over: lines of 76 characters ending in CR LF.
inner 1.1 "$ALL" | base64 -w76 | tr -d '=' | sed 's/$/\r/' >wrapped.txt

# Versions other than exactly "1.1".
inner 1.0 "$ALL" | outer >version-1.0.txt
inner 1.10 "$ALL" | outer >version-1.10.txt

awkward_employee
inner 1.1 "" | outer >awkward.txt
show "" >awkward.show

# A remark of about 10 KB followed by the rest of the keys and the children: all of it must
# arrive, not just the first 8 KB of the file.
full_employee
remark=""
for i in $(seq -w 1 200); do
    remark+="Regel $i van de opmerking over de loonadministratie, met ë en €."$'\r\n'
done
E["Opmerkingen"]="$remark"
inner 1.1 "" | outer >long-remark.txt
show "" >long-remark.show

# Larger than 1 MiB: refused as malformed, although it is well-formed.
E["Opmerkingen"]=$(head -c 600000 /dev/zero | tr '\0' 'x')
inner 1.1 "" | outer >too-large.txt

# The second child has no name: the list of children ends there, the third is not read.
full_employee
CN=("Sanne" "" "Daan") CD=("14-02-2001" "01-05-2003" "30-09-2004") CS=("V" "M" "M")
inner 1.1 "" | outer >children-gap.txt
show "" >children-gap.show

# Section and key names in other cases and with blanks around names and values.
{
    printf '[version]\r\n VERSION = 1.1 \r\n[DATA]\r\n'
    printf 'naam=%s\r\n' "$(code "Jansen")"
    printf 'SOFI-NUMMER = %s\r\n' "$(code "123456782")"
    printf 'woonplaats=%s\r\n' "$(code "Utrecht")"
    printf 'kind1 naam KIND=%s\r\n' "$(code "Sanne")"
    printf 'KIND1 GESLACHT=%s\r\n' "$(code "V")"
} | outer >case.txt
{
    printf '[Werknemer]\n'
    for column in "${W[@]}"; do
        case "$column" in
        Naam) printf 'Naam=Jansen\n' ;;
        Sofi-nummer) printf 'Sofi-nummer=123456782\n' ;;
        Woonplaats) printf 'Woonplaats=Utrecht\n' ;;
        *) printf '%s=\n' "$column" ;;
        esac
    done
    printf '[Kind1]\nID=\nID_Aangever=\nNaam kind=Sanne\nGeboortedatum=\nGeslacht=V\n'
} >case.show

# A plain INI text that was never coded: it decodes to nothing at its first "[".
{
    printf '[Version]\r\nVersion=1.1\r\n[Data]\r\n'
    printf 'Naam=Jansen\r\nSofi-nummer=123456782\r\nWoonplaats=Utrecht\r\n'
} | iconv -f UTF-8 -t CP1252 >plain.ini
