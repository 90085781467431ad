# bash completion for lodestar-cli: commands, options, files, and the names of the home's projects
# and engines.

# Runs the program being completed on the home the line names, if it names one.
_lodestar_cli_on_home() {
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == --home ]]; then
            "${COMP_WORDS[0]}" --home "${COMP_WORDS[i + 1]}" "$@" 2>/dev/null
            return
        fi
    done
    "${COMP_WORDS[0]}" "$@" 2>/dev/null
}

_lodestar_cli_projects() {
    local home dir
    home=$(_lodestar_cli_on_home --version | sed -n 's/^home: //p')
    [[ -d $home/Projects ]] || return
    for dir in "$home"/Projects/*/; do
        dir=${dir%/}
        printf '%s\n' "${dir##*/}"
    done
}

_lodestar_cli() {
    local cur prev words=() i command="" sub="" position=0
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}

    # The command, its subcommand and how many arguments came before the one being completed.
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --home | -j | --timeout | --retry | --name | --form | --into | --write) ((i++)) ;;
        --json | --help | -h) ;;
        -*) [[ $command == project ]] && ((i++)) ;; # every other option of project takes a value
        *)
            if [[ -z $command ]]; then
                command=${COMP_WORDS[i]}
            elif [[ -z $sub && ($command == db || $command == builder || $command == report || $command == pages ||
                $command == project || $command == key) ]]; then
                sub=${COMP_WORDS[i]}
            else
                ((position++))
            fi
            ;;
        esac
    done

    case $prev in
    --home | --write)
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    -j | --timeout | --retry | --name | --form) return ;;
    --into | --description-file | --notes-file | --output | -o)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --tick | --untick)
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$(_lodestar_cli_on_home db engines)" -- "$cur"))
        return
        ;;
    --adult)
        COMPREPLY=($(compgen -W "yes no" -- "$cur"))
        return
        ;;
    --site-type)
        COMPREPLY=($(compgen -W "Business Personal" -- "$cur"))
        return
        ;;
    esac
    if [[ $command == project && $prev == --* && $prev != --json && $prev != --help ]]; then
        return # a field's value
    fi

    if [[ $cur == -* ]]; then
        case $command in
        "") words=(--home --help --version) ;;
        submit) words=(-j --timeout --retry --no-key-check --json --help) ;;
        batch) words=(--retry --no-key-check --json --help) ;;
        key) words=(--write --help) ;;
        report) words=(--output --help) ;;
        request) words=(--json --help) ;;
        project)
            case $sub in
            new | set)
                words=(--url --url-title --feed --user --pass --key1 --key2 --key3 --key4 --key5 --key6 --key7 --key8
                    --key9 --key-a0 --key-a1 --key-a2 --company --title --first --last --email --street --city
                    --state --state-co --zip --c-code --a-code --p1-code --p2-code --e-code --fc-code --fa-code
                    --fp1-code --fp2-code --fe-code --lan --country --site-type --adult --description-file
                    --notes-file --tick --untick --help)
                ;;
            show) words=(--json --help) ;;
            *) words=(--help) ;;
            esac
            ;;
        builder)
            case $sub in
            harvest) words=(--catf1 --catf2 --help) ;;
            read) words=(--name --form --into --help) ;;
            *) words=(--help) ;;
            esac
            ;;
        *) words=(--help) ;;
        esac
        COMPREPLY=($(compgen -W "${words[*]}" -- "$cur"))
        return
    fi

    local IFS=$'\n'
    case $command in
    "") COMPREPLY=($(compgen -W $'db\nrequest\nsubmit\nreport\nbatch\ncheck\nkey\npages\nproject\nbuilder' -- "$cur")) ;;
    project)
        if [[ -z $sub ]]; then
            COMPREPLY=($(compgen -W $'new\nset\nshow' -- "$cur"))
        elif [[ $sub != new && $position -eq 0 ]]; then
            COMPREPLY=($(compgen -W "$(_lodestar_cli_projects)" -- "$cur"))
        fi
        ;;
    db)
        case $sub in
        "") COMPREPLY=($(compgen -W $'decrypt\nencrypt\nengines\nadd' -- "$cur")) ;;
        decrypt | encrypt) COMPREPLY=($(compgen -f -- "$cur")) ;;
        add) [[ $position -eq 0 ]] && COMPREPLY=($(compgen -f -- "$cur")) ;;
        esac
        ;;
    builder)
        case $sub in
        "") COMPREPLY=($(compgen -W $'engines\nshow\nharvest\nread' -- "$cur")) ;;
        *) [[ $position -eq 0 ]] && COMPREPLY=($(compgen -f -- "$cur")) ;;
        esac
        ;;
    report)
        if [[ -z $sub ]]; then
            COMPREPLY=($(compgen -W $'html\ntxt' -- "$cur"))
        elif [[ $position -eq 0 ]]; then
            COMPREPLY=($(compgen -W "$(_lodestar_cli_projects)" -- "$cur"))
        fi
        ;;
    key)
        if [[ -z $sub ]]; then
            COMPREPLY=($(compgen -W 'new' -- "$cur"))
        elif [[ $position -eq 0 ]]; then
            COMPREPLY=($(compgen -W "$(_lodestar_cli_projects)" -- "$cur"))
        fi
        ;;
    submit | check) [[ $position -eq 0 ]] && COMPREPLY=($(compgen -W "$(_lodestar_cli_projects)" -- "$cur")) ;;
    pages)
        if [[ -z $sub ]]; then
            COMPREPLY=($(compgen -W $'import\nlist' -- "$cur"))
        elif [[ $position -eq 0 ]]; then
            COMPREPLY=($(compgen -W "$(_lodestar_cli_projects)" -- "$cur"))
        elif [[ $sub == import && $position -eq 1 ]]; then
            COMPREPLY=($(compgen -f -- "$cur"))
        fi
        ;;
    request)
        if [[ $position -eq 0 ]]; then
            COMPREPLY=($(compgen -W "$(_lodestar_cli_projects)" -- "$cur"))
        elif [[ $position -eq 1 ]]; then
            COMPREPLY=($(compgen -W "$(_lodestar_cli_on_home db engines)" -- "$cur"))
        fi
        ;;
    batch) [[ $position -eq 0 ]] && COMPREPLY=($(compgen -f -- "$cur")) ;;
    esac
} &&
    complete -F _lodestar_cli -o filenames lodestar-cli
